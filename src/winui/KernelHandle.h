// KernelHandle, the owner of one kernel object handle whose "none" is nullptr (a thread, an event): the handle
// kit's name, kept in this layer's namespace for its users.
#pragma once

#include "common/Handle.h"

namespace winui {

using KernelHandle = ::KernelHandle;

} // namespace winui

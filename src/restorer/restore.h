// The restore button's routine: joins the parts named in the patch block and tells the user how it went.
#pragma once

// Shows exactly one message box, with no owner window: the completion or the failure message.
void RestoreParts();

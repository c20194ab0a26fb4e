// Start-up of Fragmo XL.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    MessageBoxA(nullptr, "Fragmo XL", "Fragmo XL", MB_OK);
    return 0;
}

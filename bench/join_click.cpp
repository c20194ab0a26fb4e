// Times the real restorer as a whole process, clicked like a user: started in the parts' folder, its "Restaurar"
// clicked with real pointer input, and the time taken from the click's release to its box.
// usage: join_click <restorer.exe> <folder>
#include "restorer_driver.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: join_click <restorer.exe> <folder>\n");
        return 2;
    }
    restorer_test::RestorerProcess restorer(argv[1], argv[2]);
    if (restorer.Window() == nullptr || !restorer.MoveTo(restorer_test::kRestaurar))
        return 1;
    restorer.Press(restorer_test::kRestaurar);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    restorer.Release(restorer_test::kRestaurar);
    restorer_test::Box box = restorer.WaitForBox(600000);
    QueryPerformanceCounter(&end);
    if (box.window == nullptr)
        return 1;
    std::printf("click_seconds=%.4f box=%s\n",
                static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart),
                box.text.substr(0, box.text.find('\n')).c_str());
    restorer.CloseBox(box);
    return box.text.rfind("Archivo Restaurado", 0) == 0 ? 0 : 1;
}

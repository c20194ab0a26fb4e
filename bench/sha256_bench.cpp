// Bench driver: the SHA-256 of 256 MiB in memory by each way the splitter could take it (the processor's SHA
// extensions, the portable code, the system's CNG) and the CRC-32 beside them, in MB/s. Run by hand under wine64
// after scripts/build --tests; not a test.
#include "common/Crc32.h"
#include "common/Sha256.h"
#include "common/Sha256Paths.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

double Seconds(const std::function<void()>& work) {
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    work();
    QueryPerformanceCounter(&stop);
    return static_cast<double>(stop.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

int main() {
    const size_t size = 256u << 20;
    const size_t block = 1u << 20; // the worker's copy block
    std::vector<unsigned char> data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
    auto report = [&](const char* name, double seconds) {
        std::printf("%-16s %8.0f MB/s\n", name, static_cast<double>(size) / seconds / 1e6);
    };
    auto ours = [&](Sha256Blocks blocks) {
        return Seconds([&] {
            Sha256 sha(blocks);
            for (size_t at = 0; at < size; at += block)
                sha.Update(data.data() + at, block);
            sha.Final();
        });
    };
    if (sha256_paths::HasShaNi())
        report("sha-ni", ours(sha256_paths::ShaNiBlocks));
    report("portable", ours(sha256_paths::PortableBlocks));
    report("cng", Seconds([&] {
               BCRYPT_ALG_HANDLE algorithm = nullptr;
               BCRYPT_HASH_HANDLE hash = nullptr;
               BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
               BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0);
               for (size_t at = 0; at < size; at += block)
                   BCryptHashData(hash, data.data() + at, static_cast<ULONG>(block), 0);
               unsigned char digest[32];
               BCryptFinishHash(hash, digest, sizeof digest, 0);
               BCryptDestroyHash(hash);
               BCryptCloseAlgorithmProvider(algorithm, 0);
           }));
    report("crc-32", Seconds([&] {
               uint32_t crc = 0;
               for (size_t at = 0; at < size; at += block)
                   crc = Crc32Update(crc, data.data() + at, block);
               std::printf("%s", crc == 1 ? " " : "");
           }));
    return 0;
}

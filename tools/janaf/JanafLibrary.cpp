// The routine library JANAF.DLP. The library scan finds it in the program's
// library folder and registers its procedure JANAF; the program then runs JANAF
// itself, reading the data appended behind this library's code. The entry is
// here so that the file registers like any procedure library; a program that
// calls it directly gets a text saying so.
#include <cstdint>
#include <algorithm>
#include <cstring>

extern "C" __attribute__((visibility("default"))) void JANAF(unsigned char* text, int32_t maxLen, int32_t /*mode*/,
                                                             void* /*inputs*/, void* /*outputs*/) {
    static const char message[] = "JANAF is run by the program that loads JANAF.DLP.";
    const std::size_t length = std::min<std::size_t>(sizeof message - 1, maxLen > 0 ? maxLen : 0);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text + 1, message, length);
}

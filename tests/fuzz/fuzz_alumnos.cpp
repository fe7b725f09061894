// libFuzzer entry: built only by scripts/fuzz (clang, -fsanitize=fuzzer).
#include "tests/fuzz/ObjetivoAlumnos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    return ProbarCarpetaAlumnos(datos, tamano);
}

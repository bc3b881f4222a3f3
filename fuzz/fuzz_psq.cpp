// Any bytes given to the .psq reader; see record_fuzzing.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/record_fuzzing.h"
#include "game/records/psq_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumora::fuzzing::fuzzRecord({data, size}, lumora::records::RecordFormat::Psq,
                                lumora::records::InvalidPsqPrefix);
    return 0;
}

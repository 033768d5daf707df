// The message a second start hands to the running instance, under a fuzzer. Any process of the
// user can write to the socket, so the running instance reads the bytes with
// SingleInstance::decode: it takes a JSON array of strings within the size limit and refuses
// everything else. What it takes, written again as a second start writes it, reads back the
// same, and a message written never passes the limit.
#include "fuzz_support.h"

#include "core/single_instance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quietQt();
    const QByteArray message = fuzz::bytes(data, size);
    const auto arguments = SingleInstance::decode(message);
    if (!arguments)
        return 0;
    FUZZ_REQUIRE(message.size() <= SingleInstance::maxMessageBytes);
    const QByteArray written = SingleInstance::encode(*arguments);
    FUZZ_REQUIRE(written.size() <= SingleInstance::maxMessageBytes);
    FUZZ_REQUIRE(!written.contains('\n'));
    const auto back = SingleInstance::decode(written);
    FUZZ_REQUIRE(back.has_value());
    // Arguments that do not fit are dropped from the end; those kept are unchanged.
    FUZZ_REQUIRE(back->size() <= arguments->size());
    FUZZ_REQUIRE(*back == arguments->mid(0, back->size()));
    return 0;
}

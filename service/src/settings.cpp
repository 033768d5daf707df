/*
 * Reads the start-up settings. Both demo environment variables are applied first, and then each
 * command-line flag overwrites its field in `out`, so a flag wins over the environment. Numeric
 * flags go through toInt, each with its own range. Parsing stops at the first unknown, valueless
 * or out-of-range flag and puts a message in `error`; any fields set before that point keep their
 * new values.
 */
#include "settings.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Accepts only a whole base-10 number inside [min, max] and leaves `out` untouched otherwise. For
// --port, "8080" passes, while "80x", "" and "70000" all fail.
static bool toInt(const char *text, int min, int max, int &out)
{
    char *end = nullptr;
    // strtol sets errno only on overflow, so a stale errno from an earlier call would otherwise
    // reject a good number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // `end == text` means no digits were read, and `*end != '\0'` means text follows them. The
    // range is checked on the long before narrowing, so an out-of-range value is never truncated
    // into `out`.
    if (errno != 0 || end == text || *end != '\0' || value < min || value > max)
        return false;
    out = static_cast<int>(value);
    return true;
}

const char *Settings::usage()
{
    return "usage: velmora-service [--port N] [--data DIR] [--seed]\n"
           "                      [--demo-email E] [--demo-password P]\n"
           "                      [--reply-delay MS] [--review-delay MS] [--threads N]\n"
           "                      [--hash-iterations N] [--read-timeout MS] [--decode-wait MS]\n"
           "                      [--connections-per-address N]\n"
           "                      [--reject-selfies]\n"
           "  --port 0 picks a free port. The demo account can also be set with\n"
           "  VELMORA_DEMO_EMAIL and VELMORA_DEMO_PASSWORD.\n";
}

bool Settings::parse(int argc, char **argv, Settings &out, std::string &error)
{
    // An empty variable is ignored, and the built-in default stays.
    if (const char *email = std::getenv("VELMORA_DEMO_EMAIL"); email && *email)
        out.demoEmail = email;
    if (const char *password = std::getenv("VELMORA_DEMO_PASSWORD"); password && *password)
        out.demoPassword = password;

    // Starts at 1 to skip the program name. The two switches take no value; every other flag
    // consumes the next argument.
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--seed") {
            out.seed = true;
            continue;
        }
        if (flag == "--reject-selfies") {
            out.rejectSelfies = true;
            continue;
        }
        // Help is reported the same way as a bad flag: false, with the usage text as the message.
        if (flag == "--help" || flag == "-h") {
            error = usage();
            return false;
        }
        // This is checked before the flag is looked up, so an unknown flag in last position
        // reports "missing value for", not "unknown flag".
        if (i + 1 >= argc) {
            error = "missing value for " + flag;
            return false;
        }
        // The pre-increment consumes the value, so "--port 0" leaves `i` on "0" and the loop
        // continues after it.
        const char *value = argv[++i];
        bool ok = true;
        if (flag == "--port")
            ok = toInt(value, 0, 65535, out.port);
        else if (flag == "--data")
            ok = (out.dataDir = value, !out.dataDir.empty());
        else if (flag == "--demo-email")
            ok = (out.demoEmail = value, !out.demoEmail.empty());
        else if (flag == "--demo-password")
            ok = (out.demoPassword = value, out.demoPassword.size() >= 8);
        else if (flag == "--reply-delay")
            ok = toInt(value, 0, 3600000, out.replyDelayMs);
        else if (flag == "--review-delay")
            ok = toInt(value, 0, 86400000, out.reviewDelayMs);
        else if (flag == "--threads")
            ok = toInt(value, 1, 1024, out.threads);
        else if (flag == "--read-timeout")
            ok = toInt(value, 100, 600000, out.readTimeoutMs);
        else if (flag == "--connections-per-address")
            ok = toInt(value, 1, 100000, out.connectionsPerAddress);
        else if (flag == "--decode-wait")
            ok = toInt(value, 0, 600000, out.decodeWaitMs);
        else if (flag == "--hash-iterations")
            ok = toInt(value, 1000, 10000000, out.hashIterations);
        else {
            error = "unknown flag " + flag;
            return false;
        }
        if (!ok) {
            error = "bad value for " + flag;
            return false;
        }
    }
    return true;
}

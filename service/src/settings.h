#pragma once

#include <string>

// Start-up settings: command-line flags, with environment variables for the demo account.
struct Settings
{
    int port = 8080;
    std::string dataDir = "velmora-data";
    bool seed = false;
    std::string demoEmail = "demo@velmora.local";
    std::string demoPassword = "velmora-demo";
    int replyDelayMs = 3000;    // partner's answer after a message
    int reviewDelayMs = 20000;  // verification selfie review
    bool rejectSelfies = false; // the review refuses every selfie (to see a refusal)
    int threads = 32;           // HTTP worker threads kept ready (more start while all are busy)
    int readTimeoutMs = 10000;  // a request has to arrive in full within this time
    int decodeWaitMs = 10000;   // an upload waits this long for its turn to be decoded, then 503
    int connectionsPerAddress = 64; // connections one client address may hold at once
    int hashIterations = 120000;

    // Parses argv; on a bad flag fills `error` and returns false.
    static bool parse(int argc, char **argv, Settings &out, std::string &error);
    static const char *usage();
};

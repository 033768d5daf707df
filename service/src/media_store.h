#pragma once

#include <QImage>

#include <optional>
#include <string>
#include <vector>

// Stored images: every file gets a random name chosen here and is re-encoded as JPEG, so nothing
// of the uploaded bytes (names, metadata, trailing data) is kept or served back.
class MediaStore
{
public:
    static constexpr size_t kMaxUploadBytes = 10 * 1024 * 1024;

    explicit MediaStore(std::string dir);

    struct Decoded
    {
        QImage image;
        std::string error; // Russian refusal when the bytes are not an acceptable image
    };
    // Checks and decodes uploaded bytes. Safe to call from any thread.
    static Decoded decode(const std::string &bytes);

    // Saves an image under a new name and returns that name.
    std::string save(const QImage &image, int maxSide = 1600);
    void remove(const std::vector<std::string> &files) const;

    static bool isValidName(const std::string &name);
    std::string pathOf(const std::string &name) const;

private:
    std::string m_dir;
};

#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Stored images: every file gets a random name chosen here and is re-encoded as JPEG, so nothing
// of the uploaded bytes (names, metadata, trailing data) is kept or served back.
class MediaStore
{
public:
    static constexpr size_t kMaxUploadBytes = 10 * 1024 * 1024;
    // A photo sent in a chat is often straight from a camera, with no chance to shrink it first.
    static constexpr size_t kMaxChatPhotoBytes = 50 * 1024 * 1024;
    // Limits read from the image's header before any pixel is decoded: a small file can declare
    // a picture that takes gigabytes once decoded.
    static constexpr int kMaxSide = 12000;
    static constexpr int64_t kMaxPixels = 24'000'000;
    static constexpr int kStoredSide = 1600;

    explicit MediaStore(std::string dir);

    struct Decoded
    {
        QImage image;
        std::string error; // Russian refusal when the bytes are not an acceptable image
    };
    // Checks and decodes uploaded bytes, at most `maxBytes` of them, into an image no larger than
    // kStoredSide a side. Safe to call from any thread.
    static Decoded decode(const std::string &bytes, size_t maxBytes = kMaxUploadBytes);

    // Saves an image under a new name and returns that name.
    std::string save(const QImage &image, int maxSide = kStoredSide);
    // A name of the shape stored files have, not yet used, for a file written later.
    static std::string newName();
    // Writes an image under a name from newName(); a file of that name is replaced whole.
    void saveAs(const std::string &name, const QImage &image, int maxSide = kStoredSide);
    // The bytes of a stored file; nothing for an unknown name or anything but a plain file
    // (a symbolic link put into the folder is not followed).
    std::optional<std::string> read(const std::string &name) const;
    void remove(const std::vector<std::string> &files) const;

    static bool isValidName(const std::string &name);
    std::string pathOf(const std::string &name) const;

private:
    std::string m_dir;
};

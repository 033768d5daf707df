#pragma once

#include <QImage>

#include <chrono>
#include <cstdint>
#include <optional>
#include <semaphore>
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
    // a picture that takes gigabytes once decoded. The client scales what it sends to 1600 pixels
    // wide, but a photo picked at sign-up goes as it was taken: the bound is what a phone camera
    // gives by default (12 MP, up to 4080 × 3072), with a long side for tall screenshots. Decoded,
    // such a picture takes up to 48 MB (kMaxPixels × 4 bytes).
    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = 4096 * 3072;
    static constexpr int kStoredSide = 1600;
    // Uploads decoded at once in the whole service; the others wait for a turn.
    static constexpr int kDecoders = 2;

    // `decodeWait`: how long an upload waits for a turn to be decoded.
    MediaStore(std::string dir, std::chrono::milliseconds decodeWait);

    struct Decoded
    {
        QImage image;
        std::string error; // Russian refusal when the bytes are not an acceptable image
    };
    // Checks and decodes uploaded bytes, at most `maxBytes` of them, into an image no larger than
    // kStoredSide a side. Safe to call from any thread.
    static Decoded decode(const std::string &bytes, size_t maxBytes = kMaxUploadBytes);
    // The same for an upload: once its header is accepted, it waits for one of the kDecoders
    // turns, and throws ApiError 503 when none came free in time.
    Decoded decodeUpload(const std::string &bytes, size_t maxBytes = kMaxUploadBytes);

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
    using Turns = std::counting_semaphore<kDecoders>;
    // Without `turns` the pixels are decoded at once; with them, only in a turn.
    static Decoded decode(const std::string &bytes, size_t maxBytes, Turns *turns,
                          std::chrono::milliseconds wait);

    std::string m_dir;
    Turns m_turns{kDecoders};
    std::chrono::milliseconds m_decodeWait;
};

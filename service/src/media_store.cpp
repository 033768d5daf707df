/*
 * Checks and decodes uploaded images with Qt, and writes, reads and removes JPEG files in one
 * folder. decode refuses on size, format and header dimensions before any pixel is decoded;
 * decodeUpload also takes one of the semaphore's turns for the decoding itself, so at most
 * kDecoders uploads decode at once. save and saveAs scale, flatten transparency onto white and
 * write through QSaveFile. read and remove act only on names matching isValidName, which cannot
 * hold a path separator.
 */
#include "media_store.h"

#include "api_error.h"
#include "passwords.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <regex>
#include <stdexcept>

MediaStore::MediaStore(std::string dir, std::chrono::milliseconds decodeWait)
    : m_dir(std::move(dir))
    , m_decodeWait(decodeWait)
{
    // chmod runs even when the folder already existed, so its mode is set to 0700 either way.
    if (!QDir().mkpath(QString::fromStdString(m_dir)) || ::chmod(m_dir.c_str(), 0700) != 0)
        throw std::runtime_error("cannot create media folder " + m_dir);
}

MediaStore::Decoded MediaStore::decode(const std::string &bytes, size_t maxBytes)
{
    // No semaphore and no wait: the pixels are decoded at once.
    return decode(bytes, maxBytes, nullptr, {});
}

MediaStore::Decoded MediaStore::decodeUpload(const std::string &bytes, size_t maxBytes)
{
    return decode(bytes, maxBytes, &m_turns, m_decodeWait);
}

MediaStore::Decoded MediaStore::decode(const std::string &bytes, size_t maxBytes, Turns *turns,
                                       std::chrono::milliseconds wait)
{
    if (bytes.empty())
        return {{}, "Файл пустой."};
    if (bytes.size() > maxBytes)
        return {{}, "Файл больше " + std::to_string(maxBytes / (1024 * 1024)) + " МБ."};
    // fromRawData does not copy; `bytes` outlives the buffer and reader, which live only in this
    // call.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format comes from the content, so an extension or a declared type cannot pick the
    // decoder.
    reader.setDecideFormatFromContent(true);
    static const QList<QByteArray> accepted = {"jpeg", "png", "webp", "gif", "bmp"};
    if (!reader.canRead() || !accepted.contains(reader.format()))
        return {{}, "Файл должен быть изображением (JPEG, PNG, WebP, GIF или BMP)."};
    QSize size = reader.size();
    // At least 10 bytes, so that bytes 6 to 9 are there to read.
    if (reader.format() == "gif" && bytes.size() >= 10) {
        // Qt reports a GIF's first frame but decodes onto the whole logical screen, whose size
        // the file states in bytes 6 to 9.
        auto le16 = [&](size_t at) {
            return int(static_cast<unsigned char>(bytes[at]))
                   | int(static_cast<unsigned char>(bytes[at + 1])) << 8;
        };
        size = size.expandedTo(QSize(le16(6), le16(8)));
    }
    if (!size.isValid())
        return {{}, "Не удалось прочитать изображение."};
    // A picture of 16 bits a channel is decoded at 8 bytes a pixel, and counts double.
    const int64_t pixelBytes
        = std::max(4, QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel() / 8);
    // The camera bound fits: 4080 × 3072 × 4 is 50,135,040 bytes, under 4096 × 3072 × 4 =
    // 50,331,648. At 8 bytes a pixel the limit falls to about 6.3 million pixels.
    if (size.width() > kMaxSide || size.height() > kMaxSide
        || int64_t(size.width()) * size.height() * pixelBytes > kMaxPixels * 4)
        return {{}, "Изображение слишком большое по размеру."};
    if (size.width() < 64 || size.height() < 64)
        return {{}, "Изображение слишком маленькое: нужно хотя бы 64×64 точки."};
    // A second guard inside the decoder, in case a format's header understates the picture.
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)) + 1);

    // The header is accepted; its pixels are decoded only in a turn.
    struct Turn
    {
        Turns *turns = nullptr;
        // The turn is released on every return or throw once it was taken; turns is set only after
        // a successful acquire, so a timed-out wait releases nothing.
        ~Turn()
        {
            if (turns)
                turns->release();
        }
    } turn;
    if (turns) {
        if (!turns->try_acquire_for(wait))
            throw ApiError::busy(
                "Сейчас обрабатываются другие фото. Попробуйте через несколько секунд.", 2);
        turn.turns = turns;
    }
    // JPEG can be decoded straight at a smaller scale, which saves most of the memory.
    if (reader.format() == "jpeg" && (size.width() > kStoredSide || size.height() > kStoredSide))
        reader.setScaledSize(size.scaled(kStoredSide, kStoredSide, Qt::KeepAspectRatio));
    // Applies the orientation stored in the file, which may swap width and height.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {{}, "Не удалось прочитать изображение."};
    // Checked again after decoding: an 8000 × 64 picture passes the header check but is scaled to
    // 1600 × 12.
    if (image.width() < 64 || image.height() < 64)
        return {{}, "Изображение слишком маленькое: нужно хотя бы 64×64 точки."};
    if (image.width() > kStoredSide || image.height() > kStoredSide)
        image
            = image.scaled(kStoredSide, kStoredSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return {image, {}};
}

std::string MediaStore::save(const QImage &image, int maxSide)
{
    const std::string name = newName();
    saveAs(name, image, maxSide);
    return name;
}

std::string MediaStore::newName()
{
    return Passwords::randomHex(16) + ".jpg";
}

void MediaStore::saveAs(const std::string &name, const QImage &image, int maxSide)
{
    // Only names of the stored shape are written, so the path stays inside the folder.
    if (!isValidName(name))
        throw std::runtime_error("bad media name");
    QImage out = image;
    if (out.width() > maxSide || out.height() > maxSide)
        out = out.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG has no alpha; painting onto white makes transparent areas white.
    if (out.hasAlphaChannel()) {
        QImage flat(out.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, out);
        out = flat;
    }
    // QSaveFile writes aside and replaces the file only on commit, so a reader never sees half a
    // file.
    QSaveFile file(QString::fromStdString(pathOf(name)));
    if (!file.open(QIODevice::WriteOnly) || !out.save(&file, "JPEG", 88) || !file.commit())
        throw std::runtime_error("cannot write " + name);
}

void MediaStore::remove(const std::vector<std::string> &files) const
{
    for (const std::string &name : files) {
        // Names of any other shape are skipped, and a failed removal is ignored.
        if (isValidName(name))
            QFile::remove(QString::fromStdString(pathOf(name)));
    }
}

bool MediaStore::isValidName(const std::string &name)
{
    static const std::regex shape("^[0-9a-f]{32}\\.jpg$");
    return std::regex_match(name, shape);
}

std::optional<std::string> MediaStore::read(const std::string &name) const
{
    if (!isValidName(name))
        return std::nullopt;
    // O_NOFOLLOW makes opening a symbolic link fail, which returns nothing.
    const int fd = ::open(pathOf(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> bytes;
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // The buffer is sized from the file's length at fstat time.
        bytes.emplace(static_cast<size_t>(info.st_size), '\0');
        size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the file ended early; the resize below keeps only what was read.
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        bytes->resize(done);
    }
    ::close(fd);
    // Empty when fstat fails or the entry is not a plain file.
    return bytes;
}

std::string MediaStore::pathOf(const std::string &name) const
{
    return m_dir + "/" + name;
}

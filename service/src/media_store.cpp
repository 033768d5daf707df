#include "media_store.h"

#include "passwords.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

#include <regex>
#include <stdexcept>

MediaStore::MediaStore(std::string dir)
    : m_dir(std::move(dir))
{
    if (!QDir().mkpath(QString::fromStdString(m_dir)))
        throw std::runtime_error("cannot create media folder " + m_dir);
}

MediaStore::Decoded MediaStore::decode(const std::string &bytes)
{
    if (bytes.empty())
        return {{}, "Файл пустой."};
    if (bytes.size() > kMaxUploadBytes)
        return {{}, "Файл больше 10 МБ."};
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    static const QList<QByteArray> accepted = {"jpeg", "png", "webp", "gif", "bmp"};
    if (!reader.canRead() || !accepted.contains(reader.format()))
        return {{}, "Файл должен быть изображением (JPEG, PNG, WebP, GIF или BMP)."};
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 12000 || size.height() > 12000))
        return {{}, "Изображение слишком большое по размеру."};
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {{}, "Не удалось прочитать изображение."};
    if (image.width() < 64 || image.height() < 64)
        return {{}, "Изображение слишком маленькое: нужно хотя бы 64×64 точки."};
    return {image, {}};
}

std::string MediaStore::save(const QImage &image, int maxSide)
{
    QImage out = image;
    if (out.width() > maxSide || out.height() > maxSide)
        out = out.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (out.hasAlphaChannel()) {
        QImage flat(out.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, out);
        out = flat;
    }
    const std::string name = Passwords::randomHex(16) + ".jpg";
    QSaveFile file(QString::fromStdString(pathOf(name)));
    if (!file.open(QIODevice::WriteOnly) || !out.save(&file, "JPEG", 88) || !file.commit())
        throw std::runtime_error("cannot write " + name);
    return name;
}

void MediaStore::remove(const std::vector<std::string> &files) const
{
    for (const std::string &name : files) {
        if (isValidName(name))
            QFile::remove(QString::fromStdString(pathOf(name)));
    }
}

bool MediaStore::isValidName(const std::string &name)
{
    static const std::regex shape("^[0-9a-f]{32}\\.jpg$");
    return std::regex_match(name, shape);
}

std::string MediaStore::pathOf(const std::string &name) const
{
    return m_dir + "/" + name;
}

#pragma once

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;

// One picked image, scaled and re-encoded into a private temporary folder (the user's alone),
// under the picked file's own name with the extension of what is sent ("photo2.jpg" for
// photo2.png): that is the name an upload gives the service. The folder is removed when the last
// copy of this handle goes, whatever became of the upload.
class PickedImage
{
public:
    PickedImage() = default;
    PickedImage(std::shared_ptr<QTemporaryDir> folder, QString path);
    QString path() const { return m_path; }
    bool isNull() const { return !m_folder; }

    // The name an upload of `source` carries: its base name (control characters dropped,
    // "photo" when nothing is left) and ".jpg".
    static QString uploadName(const QString &source);

private:
    std::shared_ptr<QTemporaryDir> m_folder;
    QString m_path;
};

// Images chosen by the user from disk, ready to upload; or why some were refused.
struct PickResult
{
    QList<PickedImage> images;
    // For a toast when something was refused (not an image, unreadable, too large, or no
    // camera); empty otherwise. Images that could be read are kept even then.
    QString problem;
    // Files chosen beyond the count asked for, left out.
    int leftOut = 0;
};

// Asks the user for image files (the system's file dialog, images only) and prepares each one
// off the UI thread: scaled down to at most the asked width and re-encoded as JPEG.
class ImagePicker : public QObject
{
    Q_OBJECT

public:
    enum class Source { Camera, Gallery };
    struct Request
    {
        Source source = Source::Gallery;
        int maxCount = 1;
        int maxWidth = 1600;
        int quality = 88;
    };
    // Photos the service is sent: at most 1600 pixels wide, JPEG quality 88.
    static Request forUpload(Source source, int maxCount)
    {
        return Request{source, maxCount, 1600, 88};
    }
    // Chooses files: their paths, or none when the user cancelled. Tests put their own here.
    using ChooseFiles = std::function<QCoro::Task<QStringList>(int maxCount)>;

    // Larger files are refused before they are read.
    static constexpr qint64 maxFileBytes = 50LL * 1024 * 1024;

    explicit ImagePicker(ChooseFiles choose = {}, QObject *parent = nullptr);

    QCoro::Task<PickResult> pick(Request request);

    // The size an image of `size` is scaled to: at most `maxWidth` wide, proportions kept,
    // never enlarged.
    static QSize scaledSize(QSize size, int maxWidth);
    // Reads, scales and encodes one file into `target`; the refusal's text, or empty.
    static QString prepare(const QString &source, const QString &target, int maxWidth, int quality);

private:
    static QCoro::Task<QStringList> chooseWithDialog(int maxCount);

    ChooseFiles m_choose;
};

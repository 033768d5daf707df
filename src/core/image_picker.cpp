/*
 * Lets the user choose image files and turns each one into a scaled JPEG inside its own private
 * temporary folder, returned as PickedImage handles. pick() gets paths from the ChooseFiles
 * function (by default the system file dialog, awaited through NextSignal) and cuts them to the
 * requested count. For each file it creates the folder and an empty owner-only target, then runs
 * prepare() on the global thread pool and awaits it, so files are prepared one after another.
 * prepare() and scaledSize() are static and use no picker state, which is what lets them run off
 * the UI thread. A PickedImage holds its folder through a shared_ptr, so the folder lasts as long
 * as any copy of the handle.
 */
#include "image_picker.h"

#include "core/next_signal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QPromise>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <QCoroFuture>

PickedImage::PickedImage(std::shared_ptr<QTemporaryDir> folder, QString path)
    : m_folder(std::move(folder))
    , m_path(std::move(path))
{}

QString PickedImage::uploadName(const QString &source)
{
    // completeBaseName drops only the last suffix, so "a.b.png" keeps "a.b" and becomes "a.b.jpg".
    QString base = QFileInfo(source).completeBaseName();
    base.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    // Capped at 120 characters after trimming, so a long name still fits a plain file name.
    base = base.trimmed().left(120);
    return (base.isEmpty() ? QStringLiteral("photo") : base) + QStringLiteral(".jpg");
}

// An empty function falls back to the dialog, so pick() never calls an empty ChooseFiles.
ImagePicker::ImagePicker(ChooseFiles choose, QObject *parent)
    : QObject(parent)
    , m_choose(choose ? std::move(choose) : ChooseFiles(&ImagePicker::chooseWithDialog))
{}

QSize ImagePicker::scaledSize(QSize size, int maxWidth)
{
    // An empty size, a non-positive limit or an image already narrow enough comes back unchanged.
    if (size.isEmpty() || maxWidth <= 0 || size.width() <= maxWidth)
        return size;
    // Example: 4000×3000 at a limit of 1600 gives round(3000·1600/4000) = 1200, so 1600×1200. A
    // 10000×1 strip would round to 0, and qMax keeps it at 1.
    const int height = qMax(1, qRound(double(size.height()) * maxWidth / size.width()));
    return {maxWidth, height};
}

QString ImagePicker::prepare(const QString &source, const QString &target, int maxWidth,
                             int quality)
{
    const QFileInfo info(source);
    const QString name = info.fileName();
    // Cheap checks come first, so a folder, a missing file or an oversized file is refused without
    // decoding anything.
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("Не удалось открыть файл «%1».").arg(name);
    if (info.size() > maxFileBytes)
        return QStringLiteral("Файл «%1» больше 50 МБ.").arg(name);
    QImageReader reader(source);
    reader.setAutoTransform(true); // photos from phones are stored sideways with a rotation mark
    // Decoded straight at the final size where the format allows it.
    const QSize full = reader.size();
    // reader.size() comes from the header and is invalid when the format cannot tell it in
    // advance; the image is then decoded at full size and scaled below.
    if (full.isValid())
        reader.setScaledSize(scaledSize(full, maxWidth));
    QImage image = reader.read();
    if (image.isNull())
        return QStringLiteral("Файл «%1» — не изображение или повреждён.").arg(name);
    // Catches any image still wider than the limit after reading, for example one whose size the
    // reader could not report beforehand.
    if (image.width() > maxWidth)
        image = image.scaled(scaledSize(image.size(), maxWidth), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: put the picture on white rather than black.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        // drawImage composites the transparent pixels over the white fill.
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    // Overwrites the empty owner-only file that pick() created at `target`. An empty return means
    // success.
    QImageWriter writer(target, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return QStringLiteral("Не удалось подготовить «%1» к отправке.").arg(name);
    return {};
}

QCoro::Task<PickResult> ImagePicker::pick(Request request)
{
    PickResult result;
    // Camera requests are answered at once, without opening the dialog.
    if (request.source == Source::Camera) {
        // The desktop app has no access to a camera.
        result.problem
            = QStringLiteral("Камера недоступна на этом компьютере. Выберите фото из галереи.");
        co_return result;
    }
    QPointer<ImagePicker> self(this);
    QStringList files = co_await m_choose(request.maxCount);
    // The picker may be destroyed while the dialog is open; the result is then returned empty,
    // without touching members.
    if (!self)
        co_return result;
    // Example: 5 files chosen with maxCount 3 keeps the first 3 and sets leftOut to 2.
    if (files.size() > request.maxCount) {
        result.leftOut = int(files.size()) - request.maxCount;
        files = files.first(request.maxCount);
    }

    for (const QString &file : std::as_const(files)) {
        // A folder for the owner alone (0700), made before anything is written into it.
        auto folder
            = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velmora-XXXXXX"));
        // A folder or file that cannot be made sets the generic text and moves on, so the other
        // files are still prepared.
        if (!folder->isValid()) {
            result.problem = QStringLiteral("Не удалось подготовить фото к отправке.");
            continue;
        }
        // The target is named by uploadName inside this file's own folder, so two picks with the
        // same base name cannot collide.
        const QString path = folder->filePath(PickedImage::uploadName(file));
        {
            // The file itself is the owner's alone too (0600) before anything is written to it.
            QFile created(path);
            // The scope closes the QFile before the worker thread writes to the same path.
            if (!created.open(QIODevice::WriteOnly)
                || !created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
                result.problem = QStringLiteral("Не удалось подготовить фото к отправке.");
                continue;
            }
        }
        // The promise is shared with the worker lambda so it stays alive until both sides are
        // done. start() is called before the task is handed over.
        auto promise = std::make_shared<QPromise<QString>>();
        QFuture<QString> done = promise->future();
        promise->start();
        // The file, the path and the whole request are captured by value, so the worker reads
        // nothing owned by the coroutine frame.
        QThreadPool::globalInstance()->start([promise, file, path, request] {
            promise->addResult(prepare(file, path, request.maxWidth, request.quality));
            promise->finish();
        });
        // On success the handle keeps the folder. On a refusal the folder's last shared_ptr goes
        // at the end of the iteration, and the folder is removed together with its empty file.
        const QString problem = co_await done;
        if (problem.isEmpty())
            result.images << PickedImage(folder, path);
        else if (result.problem.isEmpty())
            result.problem = problem;
    }
    co_return result;
}

QCoro::Task<QStringList> ImagePicker::chooseWithDialog(int maxCount)
{
    // The dialog has no parent and is application-modal. Its title and file mode switch between
    // one file and several depending on maxCount.
    auto *dialog = new QFileDialog(nullptr, maxCount > 1 ? QStringLiteral("Выберите фотографии")
                                                         : QStringLiteral("Выберите фотографию"));
    dialog->setFileMode(maxCount > 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(
        QStringLiteral("Изображения (*.jpg *.jpeg *.png *.webp *.bmp *.gif *.heic *.heif)"));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog->setWindowModality(Qt::ApplicationModal);
    QPointer<QFileDialog> alive(dialog);
    // open() returns at once; the coroutine then waits for the dialog's finished signal.
    dialog->open();
    const auto [code] = co_await NextSignal(static_cast<QDialog *>(dialog), &QDialog::finished);
    // If the dialog was destroyed while waiting, nothing is read from it.
    if (!alive)
        co_return {};
    const QStringList files = code == QDialog::Accepted ? alive->selectedFiles() : QStringList();
    // deleteLater runs after selectedFiles() has been copied.
    alive->deleteLater();
    co_return files;
}

#pragma once

#include <QList>
#include <QString>

#include <exception>

// Multipart form data for an upload: plain text fields and files given by their local path.
struct MultipartForm
{
    struct Field
    {
        QString name;
        QString value;
    };
    struct File
    {
        QString name; // the form field name, such as "photos[]"
        QString path; // local file; its base name and media type go with the part
    };

    QList<Field> fields;
    QList<File> files;
};

// A local file of an upload that could not be opened; raised before anything is sent.
class FileReadError : public std::exception
{
public:
    explicit FileReadError(const QString &path)
        : m_what((QStringLiteral("Не удалось прочитать файл ") + path).toUtf8())
    {}
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QByteArray m_what;
};

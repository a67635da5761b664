#pragma once
// Zip archives made for the tests with the program's own zip library, hostile ones included:
// any entry name, links, folders, entries stored without compression so their bytes can be
// found and spoilt, or compressed to carry a huge entry in a small archive.

#include <QByteArray>
#include <QList>
#include <QString>
#include <archive.h>
#include <archive_entry.h>

struct Zip_Entry {
    QString Name;
    QByteArray Data;
    unsigned Type = AE_IFREG;
    QString Link{}; // a symbolic link's target
};

inline la_ssize_t Append(archive*, void* out, const void* buffer, size_t length)
{
    static_cast<QByteArray*>(out)->append(static_cast<const char*>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

enum class Zip_Storage { Stored, Compressed };

inline QByteArray Make_Zip(const QList<Zip_Entry>& entries,
                           Zip_Storage storage = Zip_Storage::Stored)
{
    QByteArray out;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    if (storage == Zip_Storage::Stored)
        archive_write_zip_set_compression_store(a); // the bytes stay findable, to spoil them
    else
        archive_write_zip_set_compression_deflate(a);
    archive_write_set_bytes_in_last_block(a, 1);
    archive_write_open(a, &out, nullptr, Append, nullptr);
    for (const Zip_Entry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.Name.toUtf8().constData());
        archive_entry_set_filetype(entry, e.Type);
        archive_entry_set_perm(entry, 0644);
        if (!e.Link.isEmpty())
            archive_entry_set_symlink(entry, e.Link.toUtf8().constData());
        archive_entry_set_size(entry, e.Data.size());
        archive_write_header(a, entry);
        archive_write_data(a, e.Data.constData(), size_t(e.Data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

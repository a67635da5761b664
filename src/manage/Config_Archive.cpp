#include "manage/Config_Archive.h"

#include "common/Atomic_Save.h"
#include "common/Identity.h"
#include "common/Staging_Folder.h"
#include "common/Xml_Doc.h"
#include "manage/Config_Content.h"
#include "manage/Manage_Texts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

namespace {

const char* const Manifest_Root = "Fabricor_Configuration";

// The elements an export without keys empties.
constexpr const char* Secret_Elements[] = {"LoRa_Device_Address", "LoRa_Network_Session_Key",
                                           "LoRa_Application_Session_Key", "LoRa_Application_Key"};

const QStringList& Configuration_Files()
{
    static const QStringList names = {Par_Gen_File_Name, Rules_File_Name};
    return names;
}

QString Limit_Text(qint64 limit)
{
    return QStringLiteral("larger than %1 bytes").arg(limit);
}

// Reads a regular file of at most limit bytes, checked before a byte is read and never read past.
bool Read_Small_File(const QString& path, qint64 limit, QByteArray& data, QString* problem)
{
    const QFileInfo info(path);
    QString what;
    if (!info.exists())
        what = QStringLiteral("no such file");
    else if (info.isDir())
        what = QStringLiteral("a folder, not a file");
    else if (!info.isFile())
        what = QStringLiteral("not a regular file");
    else if (info.size() > limit)
        what = Limit_Text(limit);
    if (what.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            data = file.read(limit + 1);
            if (data.size() <= limit)
                return true;
            what = Limit_Text(limit);
        } else {
            what = file.errorString();
        }
    }
    *problem = QDir::toNativeSeparators(path) + QStringLiteral(": ") + what;
    return false;
}

QByteArray Manifest_Bytes(bool with_keys)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(Manifest_Root);
    Xml_Add_Text_Element(root, "Software_Code", Software_Code);
    Xml_Add_Text_Element(root, "Software_Version", Software_Version);
    Xml_Add_Text_Element(root, "Date", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    Xml_Add_Text_Element(root, "Keys_Included",
                         with_keys ? QStringLiteral("1") : QStringLiteral("0"));
    return Xml_To_Bytes(doc);
}

bool Read_Manifest(const QByteArray& bytes, Archive_Manifest& manifest, QString* problem)
{
    pugi::xml_document doc;
    QString what;
    const pugi::xml_node root =
        Xml_Parse(bytes, doc, &what) ? Xml_First_Node(doc) : pugi::xml_node();
    if (root && QLatin1String(root.name()) != QLatin1String(Manifest_Root))
        what = QStringLiteral("not a configuration manifest");
    if (what.isEmpty()) {
        manifest.Software_Code = Xml_Child_Text_Or(root, "Software_Code", QString());
        manifest.Software_Version = Xml_Child_Text_Or(root, "Software_Version", QString());
        manifest.Date = Xml_Child_Text_Or(root, "Date", QString());
        manifest.Keys_Included = Xml_Child_Text_Or(root, "Keys_Included", QString()) == u'1';
        if (manifest.Software_Code == Software_Code)
            return true;
        what =
            QStringLiteral("made for another converter model, \"%1\"").arg(manifest.Software_Code);
    }
    *problem = Manifest_File_Name + QStringLiteral(": ") + what;
    return false;
}

// The parameter file with the keys and the device address emptied, everything else as it was.
QByteArray Without_Keys(const QByteArray& par_gen)
{
    pugi::xml_document doc;
    Xml_Parse(par_gen, doc);
    const pugi::xml_node root = Xml_First_Node(doc);
    for (const char* name : Secret_Elements)
        for (pugi::xml_node element = root.child(name); element;
             element = element.next_sibling(name))
            while (element.first_child())
                element.remove_child(element.first_child());
    return Xml_To_Bytes(doc);
}

struct Archive_Free {
    void operator()(archive* a) const { archive_free(a); }
};
using Archive_Ptr = std::unique_ptr<archive, Archive_Free>;

struct Entry_Free {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

la_ssize_t Append_Output(archive*, void* out, const void* buffer, size_t length)
{
    static_cast<QByteArray*>(out)->append(static_cast<const char*>(buffer),
                                          static_cast<qsizetype>(length));
    return static_cast<la_ssize_t>(length);
}

QString Archive_Error(archive* a)
{
    const char* text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("not a zip archive");
}

// The zip archive of the named files, in order.
bool Zip(const QList<std::pair<QString, QByteArray>>& files, QByteArray& out, QString* problem)
{
    const Archive_Ptr a(archive_write_new());
    const time_t now = QDateTime::currentSecsSinceEpoch();
    bool ok = archive_write_set_format_zip(a.get()) == ARCHIVE_OK &&
              archive_write_zip_set_compression_deflate(a.get()) == ARCHIVE_OK &&
              archive_write_set_bytes_in_last_block(a.get(), 1) == ARCHIVE_OK &&
              archive_write_open(a.get(), &out, nullptr, Append_Output, nullptr) == ARCHIVE_OK;
    for (const auto& [name, data] : files) {
        if (!ok)
            break;
        const std::unique_ptr<archive_entry, Entry_Free> entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0600);
        archive_entry_set_size(entry.get(), data.size());
        archive_entry_set_mtime(entry.get(), now, 0);
        ok = archive_write_header(a.get(), entry.get()) == ARCHIVE_OK &&
             archive_write_data(a.get(), data.constData(), size_t(data.size())) == data.size();
    }
    ok = ok && archive_write_close(a.get()) == ARCHIVE_OK;
    if (!ok)
        *problem = Archive_Error(a.get());
    return ok;
}

// Reads the data of the current entry, at most Archive_Entry_Limit bytes.
bool Read_Entry(archive* a, archive_entry* entry, QByteArray& data, QString& what)
{
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > Archive_Entry_Limit) {
        what = Limit_Text(Archive_Entry_Limit);
        return false;
    }
    char buffer[16384];
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            what = Archive_Error(a);
            return false;
        }
        if (data.size() + n > Archive_Entry_Limit) {
            what = Limit_Text(Archive_Entry_Limit);
            return false;
        }
        data.append(buffer, qsizetype(n));
    }
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) != data.size()) {
        what = QStringLiteral("truncated");
        return false;
    }
    return true;
}

// The entries of the zip archive in bytes, each checked.
bool Read_Entries(const QByteArray& bytes, QMap<QString, QByteArray>& entries, QString* problem)
{
    const Archive_Ptr a(archive_read_new());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK) {
        *problem = Archive_Error(a.get());
        return false;
    }
    const QStringList allowed = Configuration_Files() + QStringList{Manifest_File_Name};
    for (;;) {
        archive_entry* entry = nullptr;
        const int next = archive_read_next_header(a.get(), &entry);
        if (next == ARCHIVE_EOF)
            return true;
        if (next != ARCHIVE_OK) {
            *problem = Archive_Error(a.get());
            return false;
        }
        const char* raw = archive_entry_pathname_utf8(entry);
        const QString name =
            raw ? QString::fromUtf8(raw) : QString::fromLocal8Bit(archive_entry_pathname(entry));
        QString what;
        QByteArray data;
        if (!allowed.contains(name))
            what = QStringLiteral("not a file of a configuration");
        else if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) ||
                 archive_entry_symlink(entry))
            what = QStringLiteral("not a plain file");
        else if (archive_entry_is_encrypted(entry))
            what = QStringLiteral("encrypted");
        else if (entries.contains(name))
            what = QStringLiteral("more than once in the archive");
        else if (Read_Entry(a.get(), entry, data, what))
            entries.insert(name, data);
        if (!what.isEmpty()) {
            *problem = QStringLiteral("\"%1\": %2").arg(name, what);
            return false;
        }
    }
}

// The configuration archive in bytes: its entries, and a manifest of this converter model.
bool Unzip(const QByteArray& bytes, Configuration_Archive& archive, QString* problem)
{
    QMap<QString, QByteArray> entries;
    if (!Read_Entries(bytes, entries, problem))
        return false;
    if (!entries.contains(Manifest_File_Name)) {
        *problem = QStringLiteral("no %1 in the archive").arg(Manifest_File_Name);
        return false;
    }
    if (!Read_Manifest(entries.take(Manifest_File_Name), archive.Manifest, problem))
        return false;
    archive.Files = entries;
    return true;
}

} // namespace

Conf_Outcome Export_Configuration(const QString& folder, const QString& archive_path,
                                  bool with_keys)
{
    QString problem;
    if (!Check_Configuration_Files(folder, &problem))
        return {Archive_Text::Not_Exported, problem};
    QList<std::pair<QString, QByteArray>> files{{Manifest_File_Name, Manifest_Bytes(with_keys)}};
    for (const QString& name : Configuration_Files()) {
        const QString path = folder + u'/' + name;
        if (!QFileInfo::exists(path))
            continue;
        QByteArray data;
        if (!Read_Small_File(path, Archive_Entry_Limit, data, &problem))
            return {Archive_Text::Not_Exported, problem};
        files.append({name, name == Par_Gen_File_Name && !with_keys ? Without_Keys(data) : data});
    }
    QByteArray zip;
    if (!Zip(files, zip, &problem))
        return {Archive_Text::Not_Exported, problem};
    if (!Atomic_Save(archive_path, zip, &problem,
                     with_keys ? File_Access::Owner_Only : File_Access::Default))
        return {Archive_Text::Not_Exported,
                QDir::toNativeSeparators(archive_path) + QStringLiteral(": ") + problem};
    return {};
}

bool Read_Configuration_Archive(const QString& archive_path, Configuration_Archive& archive,
                                QString* problem)
{
    QByteArray bytes;
    QString what;
    if (!Read_Small_File(archive_path, Archive_Size_Limit, bytes, &what)) {
        if (problem)
            *problem = what;
        return false;
    }
    if (!Unzip(bytes, archive, &what)) {
        if (problem)
            *problem = QDir::toNativeSeparators(archive_path) + QStringLiteral(": ") + what;
        return false;
    }
    return true;
}

QString Archive_Configuration_Name(const QString& archive_path)
{
    return QFileInfo(archive_path).completeBaseName();
}

Conf_Outcome Import_Configuration(const QString& archive_path, const QString& projects_folder,
                                  const QString& name)
{
    if (const int refusal = Check_New_Configuration_Name(name))
        return {refusal, {}};
    if (QFileInfo::exists(projects_folder + u'/' + name))
        return {Configuration_Text::Folder_Exists, {}};
    Configuration_Archive archive;
    QString problem;
    if (!Read_Configuration_Archive(archive_path, archive, &problem))
        return {Archive_Text::Not_An_Archive, problem};

    Staging_Folder staging(projects_folder);
    if (!staging.Valid())
        return {Archive_Text::Not_Imported, staging.Error()};
    QList<Save_File> files;
    for (auto it = archive.Files.cbegin(); it != archive.Files.cend(); ++it)
        files.append(
            {staging.Path() + u'/' + it.key(), it.value(),
             it.key() == Par_Gen_File_Name ? File_Access::Owner_Only : File_Access::Default});
    if (!Atomic_Save(files, &problem))
        return {Archive_Text::Not_Imported, problem};
    if (!QDir().mkdir(staging.Path() + u'/' + Bin_Folder_Name))
        return {Archive_Text::Not_Imported, Bin_Folder_Name};
    if (!Check_Configuration_Files(staging.Path(), &problem))
        return {Archive_Text::Not_An_Archive,
                QDir::toNativeSeparators(archive_path) + QStringLiteral(": ") +
                    problem.remove(QDir::toNativeSeparators(staging.Path() + u'/'))};
    if (!staging.Publish(name, &problem))
        return {Archive_Text::Not_Imported, problem};
    return {};
}

/*
 * Turns a configuration folder into one zip file and back. Export_Configuration reads the folder's
 * files, empties the key elements of the parameter file unless keys are wanted, and zips them in
 * memory behind a generated manifest through libarchive's write callback, Append_Output, then
 * saves the result in one step. Read_Configuration_Archive reads the zip with Read_Entries, which
 * checks each entry through Take_Entry and Read_Entry, then takes the manifest out and checks it.
 * Archive_Import writes the read files into its staging folder and runs the readers and update
 * checks on them; Publish then gives that folder its name and must follow a successful Unpack.
 */
#include "manage/Config_Archive.h"

#include "common/Atomic_Save.h"
#include "common/File_Access.h"
#include "common/File_Texts.h"
#include "common/Identity.h"
#include "common/Os_File.h"
#include "common/Xml_Doc.h"
#include "device/Device_Update_Step.h"
#include "manage/Archive_Texts.h"
#include "manage/Config_Content.h"
#include "params/Par_Gen_Table.h"
#include "state/Configurations.h"
#include "state/Project_Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <memory>

namespace {

namespace Manifest_Element {
inline constexpr char Root[] = "Fabricor_Configuration";
inline constexpr char Software_Code[] = "Software_Code";
inline constexpr char Software_Version[] = "Software_Version";
inline constexpr char Date[] = "Date";
inline constexpr char Keys_Included[] = "Keys_Included";
} // namespace Manifest_Element

// "<archive>: " in front of what is wrong with it.
Fault Archive_Fault(const QString& archive_path)
{
    // The archive's path and ": " sit in front, so each caller only Adds the specific reason after
    // them.
    return Fault(Archive_Text::Not_An_Archive)
        .Add_Words(QDir::toNativeSeparators(archive_path) + QStringLiteral(": "));
}

// Keys_Included is written as 1 or 0, and Read_Manifest counts only the text 1 as true.
QByteArray Manifest_Bytes(bool with_keys)
{
    using namespace Manifest_Element;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(Root);
    Xml_Add_Text_Element(root, Manifest_Element::Software_Code, ::Software_Code);
    Xml_Add_Text_Element(root, Manifest_Element::Software_Version, ::Software_Version);
    Xml_Add_Text_Element(root, Date, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    Xml_Add_Text_Element(root, Keys_Included,
                         with_keys ? QStringLiteral("1") : QStringLiteral("0"));
    return Xml_To_Bytes(doc);
}

// The manifest in bytes, or what is wrong with it (after the archive's path).
std::optional<Fault> Read_Manifest(const QByteArray& bytes, Archive_Manifest& manifest)
{
    using namespace Manifest_Element;
    pugi::xml_document doc;
    // A failed parse and a missing root both give the null node, so one test covers both and
    // either one reads as No_Manifest.
    const pugi::xml_node root = Xml_Parse(bytes, doc) ? Xml_First_Node(doc) : pugi::xml_node();
    if (!root || QLatin1String(root.name()) != QLatin1String(Root))
        return Fault(Archive_Text::No_Manifest);
    // A missing child reads as an empty string. Every field is filled before the model check, so a
    // refused manifest still holds what was read, and the version is never checked.
    manifest.Software_Code = Xml_Child_Text_Or(root, Manifest_Element::Software_Code, QString());
    manifest.Software_Version =
        Xml_Child_Text_Or(root, Manifest_Element::Software_Version, QString());
    manifest.Date = Xml_Child_Text_Or(root, Date, QString());
    manifest.Keys_Included = Xml_Child_Text_Or(root, Keys_Included, QString()) == u'1';
    if (manifest.Software_Code != ::Software_Code)
        return Fault(Archive_Text::Other_Model).Add_Words(manifest.Software_Code);
    return std::nullopt;
}

// The parameter file with the keys and the device address emptied, everything else as it was.
QByteArray Without_Keys(const QByteArray& par_gen)
{
    // Each table field marked Without_Keys_Empty loses every child of every element of that name
    // directly under the root. The element itself stays, so the file keeps its shape with an empty
    // value.
    pugi::xml_document doc;
    Xml_Parse(par_gen, doc);
    const pugi::xml_node root = Xml_First_Node(doc);
    for (const Par_Gen_Field& field : Par_Gen_Table()) {
        if (!field.Without_Keys_Empty)
            continue;
        const QByteArray name = Element_Name(field);
        for (pugi::xml_node element = root.child(name.constData()); element;
             element = element.next_sibling(name.constData()))
            while (element.first_child())
                element.remove_child(element.first_child());
    }
    return Xml_To_Bytes(doc);
}

// These deleters let unique_ptr free the archive and its entries on every return path, including
// the early ones in Zip and Read_Entries.
struct Archive_Free {
    void operator()(archive* a) const { archive_free(a); }
};
using Archive_Ptr = std::unique_ptr<archive, Archive_Free>;

struct Entry_Free {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// This is the write callback. libarchive hands back the &out pointer given to archive_write_open,
// and returning the full length tells it every byte was taken.
la_ssize_t Append_Output(archive*, void* out, const void* buffer, size_t length)
{
    static_cast<QByteArray*>(out)->append(static_cast<const char*>(buffer),
                                          static_cast<qsizetype>(length));
    return static_cast<la_ssize_t>(length);
}

// The library's own words for what went wrong.
QString Archive_Error(archive* a)
{
    // The library's message is used when there is one; otherwise the fallback word zip stands in
    // its place.
    const char* text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("zip");
}

// The zip archive of the named files, in order; the library's words when it cannot be made.
std::optional<QString> Zip(const QList<std::pair<QString, QByteArray>>& files, QByteArray& out)
{
    // The && chain stops at the first failing setup call. A last-block size of 1 keeps libarchive
    // from padding the output to a whole block. Every entry gets the same time and permission
    // 0600.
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
        // archive_write_data returns the count it wrote, so a short write counts as a failure just
        // as an error does.
        ok = archive_write_header(a.get(), entry.get()) == ARCHIVE_OK &&
             archive_write_data(a.get(), data.constData(), size_t(data.size())) == data.size();
    }
    // Closing writes the zip's closing records, so an archive whose close fails is reported even
    // when every entry was written.
    ok = ok && archive_write_close(a.get()) == ARCHIVE_OK;
    if (!ok)
        return Archive_Error(a.get());
    return std::nullopt;
}

// Reads the data of the current entry, at most Max_File_Size bytes; otherwise what is wrong.
std::optional<Fault> Read_Entry(archive* a, archive_entry* entry, QByteArray& data)
{
    // The size is checked twice. A declared size is refused before any read, and the running total
    // is checked in the loop because an entry need not declare its size.
    const Fault too_large(File_Text::Too_Large, {Max_File_Size});
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > Max_File_Size)
        return too_large;
    char buffer[16384];
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0)
            return Fault().Add_Words(Archive_Error(a));
        if (data.size() + n > Max_File_Size)
            return too_large;
        data.append(buffer, qsizetype(n));
    }
    // A declared size that differs from the bytes read is refused; for example, 100 declared and
    // 80 read gives Truncated.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) != data.size())
        return Fault(Archive_Text::Truncated);
    return std::nullopt;
}

// What is wrong with the current entry of that name, or nothing when it was read into entries.
std::optional<Fault> Take_Entry(archive* a, archive_entry* entry, const QString& name,
                                QMap<QString, QByteArray>& entries)
{
    // Names must match a whole allowed name, so an entry such as sub/ParGen.xml is refused. The
    // name, type, encryption and repeat checks all come before any data is read.
    static const QStringList allowed = Configuration_File_Names() + QStringList{Manifest_File_Name};
    if (!allowed.contains(name))
        return Fault(Archive_Text::Not_A_Configuration_File);
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) ||
        archive_entry_symlink(entry))
        return Fault(Archive_Text::Not_A_Plain_File);
    if (archive_entry_is_encrypted(entry))
        return Fault(Archive_Text::Encrypted);
    if (entries.contains(name))
        return Fault(Archive_Text::Repeated);
    QByteArray data;
    if (auto fault = Read_Entry(a, entry, data))
        return fault;
    entries.insert(name, data);
    return std::nullopt;
}

// The entries of the zip archive in bytes, each checked; otherwise what is wrong (after the
// archive's path).
std::optional<Fault> Read_Entries(const QByteArray& bytes, QMap<QString, QByteArray>& entries)
{
    // Only the zip format is enabled. Reaching the end of the archive is the only successful exit,
    // and each entry's fault is prefixed with its quoted name.
    const Archive_Ptr a(archive_read_new());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK)
        return Fault().Add_Words(Archive_Error(a.get()));
    for (;;) {
        archive_entry* entry = nullptr;
        const int next = archive_read_next_header(a.get(), &entry);
        if (next == ARCHIVE_EOF)
            return std::nullopt;
        if (next != ARCHIVE_OK)
            return Fault().Add_Words(Archive_Error(a.get()));
        // The UTF-8 path is preferred, and the local 8-bit path is used when the archive gives
        // none.
        const char* raw = archive_entry_pathname_utf8(entry);
        const QString name =
            raw ? QString::fromUtf8(raw) : QString::fromLocal8Bit(archive_entry_pathname(entry));
        if (auto fault = Take_Entry(a.get(), entry, name, entries))
            return Fault().Add_Words(QStringLiteral("\"%1\": ").arg(name)).Add(*fault);
    }
}

} // namespace

std::optional<Fault> Export_Configuration(const QString& folder, const QString& archive_path,
                                          bool with_keys)
{
    // The folder is checked first. A missing file is simply left out, since a configuration holds
    // only the files it has, but a file that exists and cannot be read stops the export.
    const Fault not_exported(Archive_Text::Not_Exported);
    if (auto fault = Check_Configuration_Files(folder))
        return Fault(not_exported).Add(*fault);
    // The manifest is the first entry, followed by the files in Configuration_File_Names order.
    QList<std::pair<QString, QByteArray>> files{{Manifest_File_Name, Manifest_Bytes(with_keys)}};
    for (const QString& name : Configuration_File_Names()) {
        QByteArray data;
        File_Problem problem;
        switch (Read_Program_File(folder + u'/' + name, data, &problem)) {
        case File_Read::Missing:
            continue;
        case File_Read::Refused:
            return Fault(not_exported).Add(File_Fault(problem));
        case File_Read::Read:
            break;
        }
        files.append({name, name == Par_Gen_File_Name && !with_keys ? Without_Keys(data) : data});
    }
    QByteArray zip;
    if (const std::optional<QString> error = Zip(files, zip))
        return Fault(not_exported).Add_Words(*error);
    QString error;
    // When the keys are included, the saved archive is readable by its owner alone.
    if (!Atomic_Save(archive_path, zip, &error,
                     with_keys ? File_Mode::Owner_Only : File_Mode::Default))
        return Fault(not_exported).Add(File_Fault({archive_path, 0, error}));
    return std::nullopt;
}

std::optional<Fault> Read_Configuration_Archive(const QString& archive_path,
                                                Configuration_Archive& archive)
{
    QByteArray bytes;
    File_Problem problem;
    switch (Read_Program_File(archive_path, bytes, &problem)) {
    // A missing archive has no File_Problem of its own, so Missing_File_Problem builds one from
    // the path.
    case File_Read::Missing:
        return Fault(Archive_Text::Not_An_Archive)
            .Add(File_Fault(Missing_File_Problem(archive_path)));
    case File_Read::Refused:
        return Fault(Archive_Text::Not_An_Archive).Add(File_Fault(problem));
    case File_Read::Read:
        break;
    }
    QMap<QString, QByteArray> entries;
    if (auto fault = Read_Entries(bytes, entries))
        return Archive_Fault(archive_path).Add(*fault);
    // Take_Entry accepts the manifest but does not require it, so its absence is checked here.
    // Taking it out of the map leaves Files with only the configuration files.
    if (!entries.contains(Manifest_File_Name))
        return Archive_Fault(archive_path).Add_Text(Archive_Text::No_Manifest);
    if (auto fault = Read_Manifest(entries.take(Manifest_File_Name), archive.Manifest))
        return Archive_Fault(archive_path).Add(*fault);
    archive.Files = entries;
    return std::nullopt;
}

QString Archive_Configuration_Name(const QString& archive_path)
{
    // Only the last suffix goes, so site.a.fabricor offers site.a.
    return QFileInfo(archive_path).completeBaseName();
}

// The staging folder is created from the projects folder here, and Unpack checks that it is valid
// before writing into it.
Archive_Import::Archive_Import(const QString& projects_folder)
    : Projects_Folder(projects_folder), Staging(projects_folder)
{
}

// The archive is read and checked before the staging folder is touched, so a bad archive writes
// nothing.
std::optional<Fault> Archive_Import::Unpack(const QString& archive_path)
{
    Configuration_Archive archive;
    if (auto fault = Read_Configuration_Archive(archive_path, archive))
        return fault;
    const Fault not_imported(Archive_Text::Not_Imported);
    if (!Staging.Valid())
        return Fault(not_imported).Add(File_Fault({Projects_Folder, 0, Staging.Error()}));
    // The parameter file, the one that may hold keys, is written readable by its owner alone.
    QList<Save_File> files;
    for (auto it = archive.Files.cbegin(); it != archive.Files.cend(); ++it)
        files.append({Staging.Path() + u'/' + it.key(), it.value(),
                      it.key() == Par_Gen_File_Name ? File_Mode::Owner_Only : File_Mode::Default});
    // The files are written out of sight: the message names the folder they are written into.
    QString error;
    if (!Atomic_Save(files, &error))
        return Fault(not_imported).Add(File_Fault({Projects_Folder, 0, error}));
    const QString bin_folder = Staging.Path() + u'/' + Bin_Folder_Name;
    if (!Os::Make_Folder(Os::Native(bin_folder)))
        return Fault(not_imported).Add(File_Fault({bin_folder, 0, Os::Error_Text(errno)}));
    // The files as the editors read them, then the checks of the update step: what the
    // configuration could not build is not imported.
    Bin_Images images;
    // The update step is checked only when the file checks pass, so at most one fault comes back.
    std::optional<Fault> fault = Check_Configuration_Files(Staging.Path());
    if (!fault)
        fault = Check_Update(Project_Files_Of(Staging.Path()), images);
    if (!fault)
        return std::nullopt;
    // The reader names the staged file: the archive and the file's name say more.
    for (Fault::Part& part : fault->Parts)
        if (part.Is_Words)
            part.Words.remove(QDir::toNativeSeparators(Staging.Path() + u'/'));
    return Archive_Fault(archive_path).Add(*fault);
}

std::optional<Fault> Archive_Import::Publish(const QString& name)
{
    // The name is checked here as well as in Import_Configuration, so a caller using
    // Archive_Import directly gets the same refusal.
    if (auto refusal = Check_New_Configuration(Projects_Folder, name))
        return refusal;
    QString error;
    if (!Staging.Publish(name, &error))
        return Fault(Archive_Text::Not_Imported)
            .Add(File_Fault({Projects_Folder + u'/' + name, 0, error}));
    return std::nullopt;
}

std::optional<Fault> Import_Configuration(const QString& archive_path,
                                          const QString& projects_folder, const QString& name)
{
    // A refused name is caught before anything is unpacked, then Unpack and Publish run in that
    // order.
    if (auto refusal = Check_New_Configuration(projects_folder, name))
        return refusal;
    Archive_Import import(projects_folder);
    if (auto fault = import.Unpack(archive_path))
        return fault;
    return import.Publish(name);
}

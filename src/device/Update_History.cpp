/*
 * Reads and writes the tab-separated update history. Make_Update_Entry turns a finished request
 * and its result into six text fields, and Line_Of flattens them into one UTF-8 line.
 * Append_Update_History reads the existing lines, adds the new one, trims to keep and saves the
 * whole file again through Atomic_Save. Read_Update_History parses lines back with Entry_Of. The
 * code and text functions map between the fixed words written to the file and the texts shown to
 * the user.
 */
#include "device/Update_History.h"

#include "common/Atomic_Save.h"
#include "common/File_Access.h"
#include "device/Boot_Texts.h"
#include "device/History_Texts.h"
#include "device/Image_Layout.h"
#include "device/Update_Job_Format.h"
#include "device/Update_Sequence.h"
#include "texts/Text_Table.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

constexpr char Separator = '\t';
constexpr int Fields = 6;

QString One_Field(QString text)
{
    // A tab or line break inside a field would split a field or a line, so each becomes a blank:
    // "a\tb" is stored as "a b".
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

QByteArray Line_Of(const Update_Entry& e)
{
    const QStringList fields = {e.Date,           e.Address,        e.Option,
                                e.Bank1_Checksum, e.Bank2_Checksum, e.Outcome};
    QStringList cleaned;
    for (const QString& f : fields)
        cleaned.append(One_Field(f));
    // Each line ends with one '\n'; Append_Update_History chops it because it writes the line ends
    // itself.
    return cleaned.join(QChar(Separator)).toUtf8() + '\n';
}

Update_Entry Entry_Of(const QByteArray& line)
{
    // value() gives an empty string for an absent field, so a three-field line yields three values
    // and three empty ones; fields past the sixth are dropped.
    const QStringList f = QString::fromUtf8(line).split(QChar(Separator));
    return {f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5)};
}

// The lines of the file at path, without their line ends; nothing for a missing file.
std::optional<Fault> Read_Lines(const QString& path, QList<QByteArray>& lines)
{
    lines.clear();
    QByteArray bytes;
    File_Problem problem;
    // A missing file is not a fault; the history simply starts empty.
    switch (Read_Program_File(path, bytes, &problem)) {
    case File_Read::Missing:
        return std::nullopt;
    case File_Read::Refused:
        return File_Fault(problem);
    case File_Read::Read:
        break;
    }
    // Accepts both "\n" and "\r\n" ends and drops blank lines, so blank lines never count toward
    // keep.
    for (QByteArray& line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return std::nullopt;
}

QString Checksum_Of(const QString& path, bool sent)
{
    // An image the option does not send, or one that cannot be read, is written as No_Checksum.
    if (!sent)
        return No_Checksum;
    QByteArray bytes;
    if (Read_Program_File(path, bytes) != File_Read::Read)
        return No_Checksum;
    return Image_Checksum_Text(bytes);
}

} // namespace

const QStringList& Update_Option_Codes()
{
    // The order matches the dialog's list positions and the text table in Update_Option_Text.
    static const QStringList codes = {QStringLiteral("firmware+configuration"),
                                      QStringLiteral("firmware"), QStringLiteral("configuration")};
    return codes;
}

QString Update_Outcome_Code(const Update_Result& result)
{
    using Kind = Update_Result::Kind;
    // Each kind except Updater_Ended returns a fixed word; only an ended updater looks at its
    // exit.
    switch (result.End) {
    case Kind::Updater_Still_Running:
        return QStringLiteral("still-running");
    case Kind::Device_Not_Found:
        return QStringLiteral("not-found");
    case Kind::Echo_Failed:
        return QStringLiteral("echo-failed");
    case Kind::Images_Unsound:
        return QStringLiteral("images-unsound");
    case Kind::Job_Not_Written:
        return QStringLiteral("job-not-written");
    case Kind::Updater_Not_Started:
        return QStringLiteral("not-started");
    case Kind::Updater_Needs_Wine:
        return QStringLiteral("needs-wine");
    case Kind::Updater_Timed_Out:
        return QStringLiteral("timed-out");
    case Kind::Updater_Ended:
        break;
    }
    // Signalled with code 9 gives "signal 9", not "exit 9"; code 0 without a signal gives
    // "updated".
    if (result.Exit.Signalled)
        return QStringLiteral("signal %1").arg(result.Exit.Code);
    if (result.Exit.Code == 0)
        return QStringLiteral("updated");
    return QStringLiteral("exit %1").arg(result.Exit.Code);
}

QString Image_Checksum_Text(const QByteArray& image)
{
    // left(8) keeps 8 bytes of the digest, which toHex turns into 16 hexadecimal digits.
    return QString::fromLatin1(
        QCryptographicHash::hash(image, QCryptographicHash::Sha256).left(8).toHex().toUpper());
}

Update_Entry Make_Update_Entry(const Update_Request& request, const Update_Result& result,
                               const QDateTime& when)
{
    const int option = request.Job.Option_Index;
    const bool images = Job_Sends_Images(option);
    // The fixed offset from UTC makes ISODate append it. The address is the job's when set, else
    // the typed one. An unknown option index is written as its number, so 5 gives "5".
    return {when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate),
            request.Job.Device_Address.isEmpty() ? request.Address : request.Job.Device_Address,
            Update_Option_Codes().value(option, QString::number(option)),
            Checksum_Of(request.Files.Bin_Folder + u'/' + Bank1_File_Name, images),
            Checksum_Of(request.Files.Bin_Folder + u'/' + Bank2_File_Name, images),
            Update_Outcome_Code(result)};
}

QString Update_History_File_Of(const Project_Files& files)
{
    // The history lies in the folder of files.Par_Gen.
    return QFileInfo(files.Par_Gen).path() + u'/' + Update_History_File_Name;
}

std::optional<Fault> Append_Update_History(const QString& path, const Update_Entry& entry, int keep)
{
    QList<QByteArray> lines;
    // A history that cannot be read is never overwritten; its fault is added under Not_Written.
    if (auto fault = Read_Lines(path, lines))
        return Fault(History_Text::Not_Written).Add(*fault);
    lines.append(Line_Of(entry).chopped(1));
    // With keep 1000 and 1000 lines present, the new line makes 1001 and the oldest goes; a
    // negative keep removes every line.
    if (lines.size() > keep)
        lines.remove(0, lines.size() - std::max(keep, 0));
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + '\n';
    QString error;
    // The folder check runs before the save; either failure reports the path with its error.
    if (!Check_Own_Folder(path, &error) || !Atomic_Save(path, bytes, &error))
        return Fault(History_Text::Not_Written).Add(File_Fault({path, 0, error, {}}));
    return std::nullopt;
}

std::optional<Fault> Record_Update(const Update_Request& request, const Update_Result& result,
                                   const QDateTime& when)
{
    return Append_Update_History(Update_History_File_Of(request.Files),
                                 Make_Update_Entry(request, result, when));
}

std::optional<Fault> Read_Update_History(const QString& path, QList<Update_Entry>& entries,
                                         int count)
{
    entries.clear();
    QList<QByteArray> lines;
    if (auto fault = Read_Lines(path, lines))
        return fault;
    // A count of 3 over 10 lines starts at index 7; a count larger than the file starts at 0.
    const qsizetype first = count < 0 ? 0 : std::max<qsizetype>(0, lines.size() - count);
    for (qsizetype i = first; i < lines.size(); ++i)
        entries.append(Entry_Of(lines[i]));
    return std::nullopt;
}

QString Update_Option_Text(const Text_Table& texts, const QString& code)
{
    const int options[] = {Boot_Text::Option_All, Boot_Text::Option_Firmware,
                           Boot_Text::Option_Configuration};
    const qsizetype k = Update_Option_Codes().indexOf(code);
    // A code not in the list comes back unchanged.
    return k < 0 ? code : texts.Text(options[k]);
}

QString Update_Outcome_Text(const Text_Table& texts, const QString& code)
{
    using namespace Boot_Text;
    const QStringList words = code.split(u' ');
    bool number = false;
    const int value = words.value(1).toInt(&number);
    // Only a two-word code with an integer second word counts as exit or signal; "exit x" matches
    // nothing below and is returned as it is.
    if (words.size() == 2 && number && words[0] == QLatin1String("exit"))
        return texts.Format(Updater_Exit_Code, value);
    if (words.size() == 2 && number && words[0] == QLatin1String("signal"))
        return texts.Format(Updater_Signal, value);
    static const QList<std::pair<QString, int>> known = {
        {QStringLiteral("updated"), Updater_Finished},
        {QStringLiteral("timed-out"), Updater_Timed_Out},
        {QStringLiteral("not-found"), Device_Not_Found},
        {QStringLiteral("still-running"), Updater_Still_Running},
        {QStringLiteral("echo-failed"), History_Text::Echo_Failed},
        {QStringLiteral("images-unsound"), History_Text::Images_Unsound},
        {QStringLiteral("job-not-written"), History_Text::Job_Not_Written},
        {QStringLiteral("not-started"), History_Text::Updater_Not_Started},
        {QStringLiteral("needs-wine"), History_Text::Needs_Wine},
    };
    for (const auto& [word, text] : known)
        if (word == code)
            return texts.Text(text);
    return code;
}

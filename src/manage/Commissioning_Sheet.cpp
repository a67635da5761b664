/*
 * Reads, checks and writes a configuration's commissioning sheet. The table from
 * Commissioning_Fields drives parsing, writing and checking alike through pointers to members, so
 * a field added there is handled by all three. Reading goes through Read_Program_File with a size
 * bound and then Parse_Commissioning. Writing goes through Check_Commissioning,
 * Commissioning_Bytes and Atomic_Save. Forget_Device_Identity reads a sheet, clears its two
 * identity fields and writes it back.
 */
#include "manage/Commissioning_Sheet.h"

#include "common/Atomic_Save.h"
#include "common/File_Access.h"
#include "common/File_Texts.h"
#include "common/Text_Utils.h"
#include "common/Xml_Doc.h"
#include "manage/Commissioning_Texts.h"
#include "params/Par_Gen_Help.h"
#include "state/Configurations.h"
#include "texts/Text_Table.h"

#include <algorithm>

namespace {

// Bounds are in characters, compared with QString::size.
constexpr int Line_Length = 200;   // a name, a place, a number
constexpr int Notes_Length = 8000; // a few paragraphs

// Wraps a parse reason into a file fault that names the path.
Fault Path_Fault(const QString& path, const Fault& reason)
{
    File_Problem problem;
    problem.Path = path;
    problem.Reason_Parts = reason;
    return File_Fault(problem);
}

} // namespace

const QList<Commissioning_Field>& Commissioning_Fields()
{
    namespace E = Commissioning_Element;
    namespace T = Commissioning_Text;
    using S = Commissioning_Sheet;
    // Built once, on the first call; the entry order is the order in which elements are written.
    // The DevEUI bound is 2 * 8 = 16 hexadecimal digits.
    static const QList<Commissioning_Field> fields = {
        {E::DevEUI, &S::DevEUI, T::DevEUI, T::DevEUI_Hint, 2 * DevEUI_Bytes},
        {E::Serial_Number, &S::Serial_Number, T::Serial_Number, T::Serial_Number_Hint, Line_Length},
        {E::Site, &S::Site, T::Site, T::Site_Hint, Line_Length},
        {E::Customer, &S::Customer, T::Customer, T::Customer_Hint, Line_Length},
        {E::Installer, &S::Installer, T::Installer, T::Installer_Hint, Line_Length},
        {E::Notes, &S::Notes, T::Notes, T::Notes_Hint, Notes_Length},
    };
    return fields;
}

QString Commissioning_File_Of(const QString& folder)
{
    return folder + u'/' + Commissioning_File_Name;
}

std::optional<Fault> Parse_Commissioning(const QByteArray& bytes, Commissioning_Sheet& sheet)
{
    // Cleared first so that every failure below leaves the sheet empty.
    sheet = {};
    // Checked before parsing: a file of 65537 bytes is refused.
    if (bytes.size() > Max_Commissioning_File_Size)
        return Fault(File_Text::Too_Large, {Max_Commissioning_File_Size});
    pugi::xml_document doc;
    Fault reason;
    if (!Xml_Parse(bytes, doc, &reason))
        return reason;
    const pugi::xml_node root = Xml_First_Node(doc);
    // Only an element root named Commissioning is accepted; any other root gives Not_A_Sheet.
    if (root.type() != pugi::node_element ||
        std::string_view(root.name()) != Commissioning_Element::Root)
        return Fault(Commissioning_Text::Not_A_Sheet);
    // Filled locally and assigned only on success, so a failure partway leaves the caller's sheet
    // empty.
    Commissioning_Sheet read;
    for (const Commissioning_Field& field : Commissioning_Fields()) {
        // A missing element stays empty; elements not in the table are never looked at.
        if (!root.child(field.Element))
            continue;
        if (!Xml_Child_Text(root, field.Element, read.*field.Text))
            return Fault(Commissioning_Text::Not_Plain_Text)
                .Add_Words(QString::fromLatin1(field.Element));
    }
    sheet = read;
    return std::nullopt;
}

std::optional<Fault> Read_Commissioning(const QString& folder, Commissioning_Sheet& sheet)
{
    sheet = {};
    const QString path = Commissioning_File_Of(folder);
    QByteArray bytes;
    File_Problem problem;
    // The sheet's bound lies far below the program's own: a larger file is refused unread.
    switch (Read_Program_File(path, bytes, &problem, Max_Commissioning_File_Size)) {
    // No file means an empty sheet and no fault.
    case File_Read::Missing:
        return std::nullopt;
    case File_Read::Refused:
        return File_Fault(problem);
    case File_Read::Read:
        break;
    }
    // Parse faults get the file's path put before their reason.
    if (auto fault = Parse_Commissioning(bytes, sheet))
        return Path_Fault(path, *fault);
    return std::nullopt;
}

QByteArray Commissioning_Bytes(const Commissioning_Sheet& sheet)
{
    pugi::xml_document doc;
    // Every field is written, empty ones included, in table order.
    pugi::xml_node root = doc.append_child(Commissioning_Element::Root);
    for (const Commissioning_Field& field : Commissioning_Fields())
        Xml_Add_Text_Element(root, field.Element, sheet.*field.Text);
    return Xml_To_Bytes(doc);
}

std::optional<Fault> Check_Commissioning(const Commissioning_Sheet& sheet)
{
    // The DevEUI is checked first; all_of holds on an empty string, so an empty DevEUI passes,
    // while "70G3" fails.
    if (!std::all_of(sheet.DevEUI.begin(), sheet.DevEUI.end(), Is_Hex_Digit))
        return Fault(Commissioning_Text::DevEUI).Add_Text(Commissioning_Text::DevEUI_Not_Hex);
    // The first field over its bound is reported. For example, a DevEUI of 17 digits exceeds 16.
    for (const Commissioning_Field& field : Commissioning_Fields())
        if ((sheet.*field.Text).size() > field.Max_Length)
            return Fault(field.Caption)
                .Add_Text(Commissioning_Text::Longer_Than, {field.Max_Length});
    return std::nullopt;
}

std::optional<Fault> Write_Commissioning(const QString& folder, const Commissioning_Sheet& sheet)
{
    if (auto fault = Check_Commissioning(sheet))
        return fault;
    const QString path = Commissioning_File_Of(folder);
    QString error;
    // The folder check runs first and short-circuits, so nothing is saved when it fails. Either
    // failure gives a file fault with the path and error.
    if (!Check_Own_Folder(path, &error) || !Atomic_Save(path, Commissioning_Bytes(sheet), &error))
        return File_Fault({path, 0, error, {}});
    return std::nullopt;
}

QString DevEUI_Count_Text(const Text_Table& texts, const QString& text)
{
    return Hex_Count_Text(texts, text, DevEUI_Bytes);
}

QString DevEUI_Hint_Text(const Text_Table& texts, const QString& text)
{
    // The hint, then the byte count on the next line.
    return texts.Text(Commissioning_Text::DevEUI_Hint) + u'\n' + DevEUI_Count_Text(texts, text);
}

std::optional<Fault> Forget_Device_Identity(const QString& folder)
{
    Commissioning_Sheet sheet;
    if (auto fault = Read_Commissioning(folder, sheet))
        return fault;
    // With both fields already empty nothing is written, so a folder without a sheet does not get
    // one.
    if (sheet.DevEUI.isEmpty() && sheet.Serial_Number.isEmpty())
        return std::nullopt;
    sheet.DevEUI.clear();
    sheet.Serial_Number.clear();
    // The write runs the full check, so a sheet whose other fields exceed their bounds is not
    // saved and that fault is returned.
    return Write_Commissioning(folder, sheet);
}

std::optional<Fault> Duplicate_For_Another_Device(const QString& projects_folder,
                                                  const QString& source, const QString& name)
{
    return Duplicate_Configuration(projects_folder, source, name, Forget_Device_Identity);
}

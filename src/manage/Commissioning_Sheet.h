#pragma once
// The commissioning sheet of a configuration: what an engineer records when a converter is put
// into service (the device's DevEUI and serial number, site, customer, installer, notes). It lives
// in Commissioning.xml beside the configuration's other files; the image builder never reads it,
// the archives carry it and the comparison tells it field by field.
//
// Commissioning.xml:
//
//   <Commissioning>
//     <DevEUI>70B3D57ED0001234</DevEUI>
//     <SerialNumber>...</SerialNumber>
//     <Site>...</Site>
//     <Customer>...</Customer>
//     <Installer>...</Installer>
//     <Notes>...</Notes>
//   </Commissioning>
//
// Every element is optional (missing: empty); other elements are left alone by the reader. The
// file is read by the program's XML rules and bounded in size, and written atomically; it holds
// no keys, so it keeps the user's usual file mode.

#include "common/Fault.h"
#include "state/Project_Files.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class Text_Table;

namespace Commissioning_Element {
inline constexpr char Root[] = "Commissioning";
inline constexpr char DevEUI[] = "DevEUI";
inline constexpr char Serial_Number[] = "SerialNumber";
inline constexpr char Site[] = "Site";
inline constexpr char Customer[] = "Customer";
inline constexpr char Installer[] = "Installer";
inline constexpr char Notes[] = "Notes";
} // namespace Commissioning_Element

// The largest Commissioning.xml the reader takes, in bytes: far above a sheet's bounded fields.
inline constexpr int Max_Commissioning_File_Size = 64 * 1024;

// Bytes of a DevEUI; the field holds two hexadecimal digits a byte, most significant first.
inline constexpr int DevEUI_Bytes = 8;

struct Commissioning_Sheet {
    QString DevEUI; // hexadecimal digits as typed, never padded
    QString Serial_Number;
    QString Site;
    QString Customer;
    QString Installer;
    QString Notes; // several lines

    bool Is_Empty() const { return *this == Commissioning_Sheet{}; }
    bool operator==(const Commissioning_Sheet&) const = default;
};

// One field of the sheet, in the order the window, the comparison and the report show them.
struct Commissioning_Field {
    const char* Element;
    QString Commissioning_Sheet::*Text;
    int Caption; // text numbers
    int Hint;
    int Max_Length; // characters
};
const QList<Commissioning_Field>& Commissioning_Fields();

// The sheet's file in folder.
QString Commissioning_File_Of(const QString& folder);

// Reads the sheet from its file in folder. A missing file gives an empty sheet and no fault.
// The fault "<path>: <reason>" when the file is refused by the program's reading rules, larger
// than Max_Commissioning_File_Size, not well-formed, not a sheet (another root), or when an
// element of the sheet holds more than plain text; sheet is then empty.
std::optional<Fault> Read_Commissioning(const QString& folder, Commissioning_Sheet& sheet);

// The same for the file's bytes, held in memory (an archive's entry): the reason alone.
std::optional<Fault> Parse_Commissioning(const QByteArray& bytes, Commissioning_Sheet& sheet);

// The file's content as the program writes it: every element, empty ones too.
QByteArray Commissioning_Bytes(const Commissioning_Sheet& sheet);

// What keeps a sheet from being saved: a DevEUI with anything but hexadecimal digits or more of
// them than its bytes take, a field longer than its Max_Length. The caption and the reason.
std::optional<Fault> Check_Commissioning(const Commissioning_Sheet& sheet);

// Checks and writes the sheet into its file in folder, atomically, never through a link nor into
// a folder that is a link. On failure, the fault "<path>: <reason>" (or the check's); the file
// that was there is left as it was.
std::optional<Fault> Write_Commissioning(const QString& folder, const Commissioning_Sheet& sheet);

// Empties what names one device in the sheet in folder, its DevEUI and serial number, keeping the
// rest: a copy of a configuration is for another device. A folder without a sheet is left as it
// is. The faults of Read_Commissioning and Write_Commissioning.
std::optional<Fault> Forget_Device_Identity(const QString& folder);

// Duplicate_Configuration, the copy's sheet without the source device's identity.
std::optional<Fault> Duplicate_For_Another_Device(const QString& projects_folder,
                                                  const QString& source, const QString& name);

// The DevEUI field's byte count ("7½ of 8 bytes") and its hint: its own hint and the count.
QString DevEUI_Count_Text(const Text_Table& texts, const QString& text);
QString DevEUI_Hint_Text(const Text_Table& texts, const QString& text);

#pragma once
// Many configurations from one template and a list of devices (Fleet_List.h): each row becomes a
// configuration named by its "name", the template's parameters, rules and commissioning sheet
// with the row's values in place of the template's. Keys the activation method needs and a row
// leaves empty can be generated from the system's secure random source, as the key fields'
// Generate does, and written back into a copy of the list, so that the same keys can be
// registered on the network server. Rows are checked as a configuration is checked before its
// images are built; nothing is created unless every row passes.

#include "common/Fault.h"
#include "manage/Commissioning_Sheet.h"
#include "manage/Fleet_List.h"
#include "params/Par_Gen_Table.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The configuration the devices are made from, read once.
struct Fleet_Template {
    QString Folder;
    Par_Gen_Fields Fields;
    std::optional<QByteArray> Rules; // the rules file as it is; nothing when it has none
    Commissioning_Sheet Sheet;
};

// Reads and checks the template in folder as the update step does: the fault "The template: "
// and what keeps its images from being built, or Not_A_Template for a folder without a
// parameter file.
std::optional<Fault> Read_Fleet_Template(const QString& folder, Fleet_Template& read);

// One configuration to be made: the row's line and name, its parameters and sheet as they will be
// written, the columns that change the template's values and those whose keys were generated,
// and what is wrong with the row (its first fault, naming the line and, where one value is wrong,
// the column).
struct Fleet_Device {
    int Line = 0;
    QString Name;
    Par_Gen_Fields Fields;
    Commissioning_Sheet Sheet;
    QStringList Changes;
    QStringList Generated;
    std::optional<Fault> Problem;
};

// "OTAA", "ABP" or nothing, as the fields' activation method is.
QString Activation_Short_Name(const Par_Gen_Fields& fields);

struct Fleet_Plan {
    QList<Fleet_Device> Devices;
    Fleet_List List; // the list read, with the keys generated filled in

    bool Keys_Generated() const;
    // Every row's problem, in the rows' order.
    QList<Fault> Problems() const;
};

// What the list would make from the template in projects_folder, every row checked: its name as a
// new configuration's (also against the rows before it), each value (hexadecimal digits and their
// count, the IPv4 address, the Modbus ID), a DevEUI or device address that another row has too,
// the sheet's lengths and the parameters' checks. With generate_keys, the 16-byte keys the
// activation method needs that a row leaves empty are generated.
Fleet_Plan Plan_Fleet(const Fleet_Template& from, const Fleet_List& list,
                      const QString& projects_folder, bool generate_keys);

// Creates every configuration of the plan in projects_folder, each with its images built and
// checked as the update step builds them. They are made out of sight and appear together; on any
// fault (a row's, the first found, or a folder that cannot be written) none is left. A plan with
// problems creates nothing and returns the first.
std::optional<Fault> Create_Fleet(const Fleet_Template& from, const Fleet_Plan& plan,
                                  const QString& projects_folder);

// Where the copy of the list with the keys generated goes: "DEVICES.csv" gives
// "DEVICES.generated.csv", beside it.
QString Generated_List_Path(const QString& list_path);

// Writes the list into path, readable by its owner alone (it holds keys), atomically.
std::optional<Fault> Write_Generated_List(const QString& path, const Fleet_List& list);

#pragma once
// Two configurations compared field by field: the parameters by the captions of the parameter
// window and the commissioning sheet by its captions, the rules by rule number with the cells that
// differ, and the device images built from each, byte for byte.

#include "manage/Config_Content.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct Compared_Field {
    Field_Group Group;
    QString Caption;
    QString First; // as shown: a key that is set reads as text 240 unless the keys are shown
    QString Second;
    bool Hidden = false;  // a key whose values are not shown
    bool Differs = false; // from the values themselves, hidden keys included
    int Title = 0; // the text of the heading it stands under when not its group's panel title
};

// The heading a field stands under: its group's panel title, or its own Title.
int Compared_Field_Title(const Compared_Field& field);

struct Compared_Rule {
    int Number = 0;     // the rule number of the tables' first column
    QStringList First;  // the rule's cells from column 0 on; empty: no such rule in the first
    QStringList Second; // the same for the second
    QList<int> Differing_Columns; // columns whose cells differ, when both have the rule

    bool Differs() const { return First != Second; }
};

struct Compared_Image {
    QString Name;                      // bank1.bin or bank2.bin
    std::optional<Fault> First_Fault;  // why the first configuration's image cannot be built
    std::optional<Fault> Second_Fault; // the same for the second
    int Differing_Bytes = 0;
    QList<int> First_Offsets; // the first few offsets at which the bytes differ, in order
    // The fields whose bytes differ, by the names of the image dump, in order and each once (a
    // byte of no field by its offset); the first few, and whether there are more.
    QStringList Fields;
    bool More_Fields = false;

    // An image that cannot be built cannot be said to be equal.
    bool Differs() const { return Differing_Bytes > 0 || First_Fault || Second_Fault; }
};

// How many differing offsets and fields an image comparison lists.
inline constexpr int Listed_Offsets = 8;

struct Configuration_Comparison {
    QList<Compared_Field> Fields; // every parameter, in window order, then the commissioning sheet
    QStringList Uplink_Headers;   // column headers from column 0 on
    QStringList Downlink_Headers;
    QList<Compared_Rule> Uplink; // every rule number either configuration has
    QList<Compared_Rule> Downlink;
    QList<Compared_Image> Images;

    // How many fields, rules of each table and images differ.
    struct Counts {
        int Fields = 0;
        int Uplink = 0;
        int Downlink = 0;
        int Images = 0;
        int Total() const { return Fields + Uplink + Downlink + Images; }
    };
    Counts Differing() const;
    int Differences() const { return Differing().Total(); }
    bool Differs() const { return Differences() > 0; }
};

// Compares the configuration folders first and second, with the captions of texts. The fault
// Compare_Text::Not_Compared with the reason when either is not a folder or a file of either
// exists but cannot be read.
std::optional<Fault> Compare_Configurations(const QString& first, const QString& second,
                                            const Text_Table& texts, bool show_keys,
                                            Configuration_Comparison& comparison);

// The summary of an image: equal, "<n> bytes differ, in: <fields>" or "cannot be built:
// <reason>".
QString Image_Summary(const Compared_Image& image, const Text_Table& texts);

// What differs in a rule: "only in the first/second configuration", or the headers of the
// differing columns.
QString Rule_Summary(const Compared_Rule& rule, const QStringList& headers,
                     const Text_Table& texts);

// One line per difference, in the order of the comparison: "<caption>: <first> | <second>" for
// a parameter (a hidden key: "<caption>: different"), "<rule>: <rule summary>" for a rule,
// "<image>: <image summary>" for an image.
QStringList Comparison_Differences(const Configuration_Comparison& comparison,
                                   const Text_Table& texts);

#pragma once
// Two configurations compared field by field: the parameters by the captions of the parameter
// window, the rules by rule number with the cells that differ, and the device images built from
// each, byte for byte.

#include "manage/Config_Content.h"

#include <QList>
#include <QString>
#include <QStringList>

struct Compared_Field {
    Field_Group Group;
    QString Caption;
    QString First; // as shown: a key that is set reads as text 240 unless the keys are shown
    QString Second;
    bool Hidden = false;  // a key whose values are not shown
    bool Differs = false; // from the values themselves, hidden keys included
};

struct Compared_Rule {
    int Number = 0;     // the rule number of the tables' first column
    QStringList First;  // the rule's cells from column 0 on; empty: no such rule in the first
    QStringList Second; // the same for the second
    QList<int> Differing_Columns; // columns whose cells differ, when both have the rule

    bool Differs() const { return First != Second; }
};

struct Compared_Image {
    QString Name;           // bank1.bin or bank2.bin
    QString First_Problem;  // why the first configuration's image cannot be built, or empty
    QString Second_Problem; // the same for the second
    int Differing_Bytes = 0;
    QList<int> First_Offsets; // the first few offsets at which the bytes differ, in order

    // An image that cannot be built cannot be said to be equal.
    bool Differs() const
    {
        return Differing_Bytes > 0 || !First_Problem.isEmpty() || !Second_Problem.isEmpty();
    }
};

// How many differing offsets an image comparison lists.
inline constexpr int Listed_Offsets = 8;

struct Configuration_Comparison {
    QList<Compared_Field> Fields; // every parameter, in window order
    QStringList Uplink_Headers;   // column headers from column 0 on
    QStringList Downlink_Headers;
    QList<Compared_Rule> Uplink; // every rule number either configuration has
    QList<Compared_Rule> Downlink;
    QList<Compared_Image> Images;

    bool Differs() const;
};

// Compares the configuration folders first and second. False, with the reason, when a file of
// either exists but cannot be read.
bool Compare_Configurations(const QString& first, const QString& second, const Text_Table& texts,
                            bool show_keys, Configuration_Comparison& comparison,
                            QString* problem = nullptr);

// One line per difference, in the order of the comparison: "<caption>: <first> | <second>" for
// a parameter (a hidden key: "<caption>: different"), "<rule>: <differing column headers>" or
// "<rule>: only in the first/second configuration" for a rule, "<image>: <n> bytes differ, the
// first at: <offsets>" or "<image>: cannot be built: <reason>" for an image.
QStringList Comparison_Differences(const Configuration_Comparison& comparison,
                                   const Text_Table& texts);

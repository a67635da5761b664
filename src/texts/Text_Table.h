#pragma once
// The user-interface texts, addressed by a fixed number: English defaults overlaid by a language
// file. Every window takes its captions, hints, headers and messages from here.

#include "common/Fault.h"

#include <QString>
#include <QStringList>

class Text_Table {
public:
    static constexpr int Text_Table_Size = 6300;

    Text_Table() = default;

    // Empties the table and fills it with the 6300 English defaults (a single blank where no
    // default exists).
    void Fill_Default_Texts();

    // Entry n; callers pass constants below Text_Table_Size.
    const QString& operator[](int n) const { return Entries[n]; }
    QString Text(int n) const { return Entries.value(n); }

    // The message of a fault in the texts of the table as they are now.
    QString Text(const Fault& fault) const;

    // Replaces entry n (used by the language reader); numbers outside the table are ignored.
    void Set(int n, const QString& text);

    int Size() const { return static_cast<int>(Entries.size()); }

    // Text n with its "%d" replaced by value.
    QString Format(int n, int value) const;

    // Text n with its first "%d" replaced by first and its second by second.
    QString Format(int n, int first, int second) const;

    // Text n with its "%d" marks filled by values already written as text (a figure with
    // decimals, "15½"), by the same rule as numbers: one value fills every mark, several fill
    // them in order; a mark without a value stays, a value without its mark is left out.
    QString Format_Values(int n, const QStringList& values) const;

private:
    // Text n with its "%d" marks filled: one value fills every mark, several fill them in order.
    QString Filled(int n, const QList<int>& values) const;

    QStringList Entries;
};

// The English default of entry n, or nullptr where there is none.
const char* Default_Text(int n);

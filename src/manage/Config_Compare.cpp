/*
 * Compares two configuration folders by reading each with Read_Configuration into a
 * Configuration_Content and filling a Configuration_Comparison. The parameter rows of both are
 * paired by position and followed by the commissioning sheet's fields. The rule tables are
 * compared row by row by Compare_Rules, and the two bank images byte by byte by Compare_Image.
 * Differing counts what differs, and Comparison_Differences turns the result into text lines
 * through Rule_Summary and Image_Summary.
 */
#include "manage/Config_Compare.h"

#include "device/Image_Dump.h"
#include "manage/Commissioning_Texts.h"
#include "manage/Compare_Texts.h"

#include <algorithm>

namespace {

// Table row r holds rule r-1, and column 0, the rule number, is skipped when cells are compared.
// With 3 rules in the first and 5 in the second, rules 3 and 4 have only Second and no
// Differing_Columns.
QList<Compared_Rule> Compare_Rules(const Rules_Table& first, int first_rules,
                                   const Rules_Table& second, int second_rules)
{
    QList<Compared_Rule> rules;
    for (int row = 1; row <= std::max(first_rules, second_rules); ++row) {
        Compared_Rule rule;
        rule.Number = row - 1;
        if (row <= first_rules)
            rule.First = Rule_Cells(first, row);
        if (row <= second_rules)
            rule.Second = Rule_Cells(second, row);
        if (row <= first_rules && row <= second_rules)
            for (int c = 1; c < first.Column_Count(); ++c)
                if (first.Cell(row, c) != second.Cell(row, c))
                    rule.Differing_Columns.append(c);
        rules.append(rule);
    }
    return rules;
}

QString Offset_Text(int offset)
{
    // For example, 26 gives 0x001A; an offset needing more than four digits is not cut.
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper().rightJustified(4, u'0');
}

Compared_Image Compare_Image(const QString& name, const QByteArray& first,
                             const std::optional<Fault>& first_fault, const QByteArray& second,
                             const std::optional<Fault>& second_fault)
{
    // When either image cannot be built, no bytes are compared. Otherwise the loop runs to the
    // longer length, and a byte past the shorter image's end counts as differing.
    Compared_Image image{name, first_fault, second_fault, 0, {}, {}, false};
    if (first_fault || second_fault)
        return image;
    for (qsizetype i = 0; i < std::max(first.size(), second.size()); ++i) {
        if (i < first.size() && i < second.size() && first[i] == second[i])
            continue;
        // Differing_Bytes counts every differing byte while the offsets and fields stop at
        // Listed_Offsets. For example, 10 differing bytes in one field give Differing_Bytes 10,
        // eight offsets and one field.
        if (image.First_Offsets.size() < Listed_Offsets)
            image.First_Offsets.append(int(i));
        ++image.Differing_Bytes;
        // Images of the same size are told by the same fields; the bytes one has beyond the
        // other's end by their offsets.
        QString field =
            first.size() == second.size() ? Image_Field_Name(first.size(), int(i)) : QString();
        if (field.isEmpty())
            field = Offset_Text(int(i));
        // A repeated field is skipped before the cap, so More_Fields is set only by a new, ninth
        // field.
        if (image.Fields.contains(field))
            continue;
        if (image.Fields.size() < Listed_Offsets)
            image.Fields.append(field);
        else
            image.More_Fields = true;
    }
    return image;
}

} // namespace

int Compared_Field_Title(const Compared_Field& field)
{
    // A Title of 0 means the field stands under its group's panel title.
    return field.Title != 0 ? field.Title : Field_Group_Title(field.Group);
}

Configuration_Comparison::Counts Configuration_Comparison::Differing() const
{
    const auto count = [](const auto& list, auto differs) {
        return int(std::count_if(list.begin(), list.end(), differs));
    };
    const auto rule = [](const Compared_Rule& r) { return r.Differs(); };
    return {count(Fields, [](const Compared_Field& f) { return f.Differs; }), count(Uplink, rule),
            count(Downlink, rule),
            count(Images, [](const Compared_Image& i) { return i.Differs(); })};
}

std::optional<Fault> Compare_Configurations(const QString& first, const QString& second,
                                            const Text_Table& texts, bool show_keys,
                                            Configuration_Comparison& comparison)
{
    Configuration_Content a;
    Configuration_Content b;
    // Both folders are read before the comparison is reset, so a read fault leaves the caller's
    // comparison as it was.
    for (const auto& [folder, content] : {std::pair{first, &a}, std::pair{second, &b}})
        if (auto fault = Read_Configuration(folder, *content))
            return Fault(Compare_Text::Not_Compared).Add(*fault);

    comparison = {};
    const QList<Field_Row> rows_a = Parameter_Rows(a.Parameters, texts);
    const QList<Field_Row> rows_b = Parameter_Rows(b.Parameters, texts);
    // Differs comes from the stored values, not the shown text, so a hidden key still counts when
    // it differs.
    for (qsizetype i = 0; i < rows_a.size(); ++i)
        comparison.Fields.append({rows_a[i].Group, rows_a[i].Caption,
                                  Shown_Value(rows_a[i], show_keys, texts),
                                  Shown_Value(rows_b[i], show_keys, texts),
                                  rows_a[i].Key && !show_keys, !Same_Stored(rows_a[i], rows_b[i])});
    // The sheet after the parameters, under its own heading (the group only fills the slot).
    for (const Commissioning_Field& field : Commissioning_Fields())
        comparison.Fields.append({Field_Group::Ethernet, texts.Text(field.Caption),
                                  a.Sheet.*field.Text, b.Sheet.*field.Text, false,
                                  a.Sheet.*field.Text != b.Sheet.*field.Text,
                                  Commissioning_Text::Caption});

    comparison.Uplink_Headers = Rule_Headers(Rules_Table::Kind::Uplink, texts);
    comparison.Downlink_Headers = Rule_Headers(Rules_Table::Kind::Downlink, texts);
    comparison.Uplink = Compare_Rules(a.Uplink, a.Uplink_Rules, b.Uplink, b.Uplink_Rules);
    comparison.Downlink = Compare_Rules(a.Downlink, a.Downlink_Rules, b.Downlink, b.Downlink_Rules);

    // Each configuration has one Images_Fault, so a build fault marks both of its banks.
    comparison.Images = {
        Compare_Image(Bank1_File_Name, a.Images.Bank1_Output, a.Images_Fault, b.Images.Bank1_Output,
                      b.Images_Fault),
        Compare_Image(Bank2_File_Name, a.Images.Bank2_Output, a.Images_Fault, b.Images.Bank2_Output,
                      b.Images_Fault),
    };
    return std::nullopt;
}

QString Image_Summary(const Compared_Image& image, const Text_Table& texts)
{
    if (image.First_Fault || image.Second_Fault) {
        QStringList reasons;
        // The same reason from both configurations is listed once.
        for (const std::optional<Fault>& fault : {image.First_Fault, image.Second_Fault})
            if (fault && !reasons.contains(texts.Text(*fault)))
                reasons.append(texts.Text(*fault));
        return texts.Text(Compare_Text::Not_Built) + reasons.join(QStringLiteral("; "));
    }
    if (image.Differing_Bytes == 0)
        return texts.Text(Compare_Text::Equal);
    return texts.Format(Compare_Text::Bytes_Differ_In, image.Differing_Bytes) +
           image.Fields.join(QStringLiteral(", ")) +
           (image.More_Fields ? QStringLiteral(", …") : QString());
}

QString Rule_Summary(const Compared_Rule& rule, const QStringList& headers, const Text_Table& texts)
{
    // An empty First means only the second has the rule. A rule empty in both never reaches here
    // from Comparison_Differences, since it does not differ.
    if (rule.First.isEmpty())
        return texts.Text(Compare_Text::Only_Second);
    if (rule.Second.isEmpty())
        return texts.Text(Compare_Text::Only_First);
    QStringList names;
    for (const int c : rule.Differing_Columns)
        names.append(headers.value(c));
    return names.join(QStringLiteral(", "));
}

QStringList Comparison_Differences(const Configuration_Comparison& comparison,
                                   const Text_Table& texts)
{
    // Lines come in the comparison's order: fields first, then uplink rules, then downlink rules,
    // then images, and only the entries that differ.
    QStringList lines;
    for (const Compared_Field& f : comparison.Fields)
        if (f.Differs)
            lines.append(f.Caption + QStringLiteral(": ") +
                         (f.Hidden ? texts.Text(Compare_Text::Different)
                                   : f.First + QStringLiteral(" | ") + f.Second));
    const auto rules = [&](int title, const QList<Compared_Rule>& list,
                           const QStringList& headers) {
        for (const Compared_Rule& r : list)
            if (r.Differs())
                lines.append(texts.Format(title, r.Number) + QStringLiteral(": ") +
                             Rule_Summary(r, headers, texts));
    };
    rules(Compare_Text::Uplink_Rule, comparison.Uplink, comparison.Uplink_Headers);
    rules(Compare_Text::Downlink_Rule, comparison.Downlink, comparison.Downlink_Headers);
    for (const Compared_Image& i : comparison.Images)
        if (i.Differs())
            lines.append(i.Name + QStringLiteral(": ") + Image_Summary(i, texts));
    return lines;
}

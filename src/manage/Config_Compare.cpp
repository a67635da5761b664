#include "manage/Config_Compare.h"

#include "manage/Manage_Texts.h"

#include <algorithm>

namespace {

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

Compared_Image Compare_Image(const QString& name, const QByteArray& first,
                             const QString& first_problem, const QByteArray& second,
                             const QString& second_problem)
{
    Compared_Image image;
    image.Name = name;
    image.First_Problem = first_problem;
    image.Second_Problem = second_problem;
    if (!first_problem.isEmpty() || !second_problem.isEmpty())
        return image;
    for (qsizetype i = 0; i < std::max(first.size(), second.size()); ++i) {
        if (i < first.size() && i < second.size() && first[i] == second[i])
            continue;
        if (image.First_Offsets.size() < Listed_Offsets)
            image.First_Offsets.append(int(i));
        ++image.Differing_Bytes;
    }
    return image;
}

QString Rule_Line(int text, const Compared_Rule& rule, const QStringList& headers,
                  const Text_Table& texts)
{
    QString what;
    if (rule.First.isEmpty())
        what = texts.Text(Compare_Text::Only_Second);
    else if (rule.Second.isEmpty())
        what = texts.Text(Compare_Text::Only_First);
    else {
        QStringList names;
        for (const int c : rule.Differing_Columns)
            names.append(headers.value(c));
        what = names.join(QStringLiteral(", "));
    }
    return texts.Format(text, rule.Number) + QStringLiteral(": ") + what;
}

QString Offsets_Text(const QList<int>& offsets)
{
    QStringList texts;
    for (const int offset : offsets)
        texts.append(QStringLiteral("0x") +
                     QString::number(offset, 16).toUpper().rightJustified(4, u'0'));
    return texts.join(QStringLiteral(", "));
}

QString Image_Line(const Compared_Image& image, const Text_Table& texts)
{
    QString what;
    if (!image.First_Problem.isEmpty() || !image.Second_Problem.isEmpty()) {
        QStringList problems;
        for (const QString& problem : {image.First_Problem, image.Second_Problem})
            if (!problem.isEmpty() && !problems.contains(problem))
                problems.append(problem);
        what = texts.Text(Compare_Text::Not_Built) + problems.join(QStringLiteral("; "));
    } else {
        what = texts.Format(Compare_Text::Bytes_Differ, image.Differing_Bytes) +
               Offsets_Text(image.First_Offsets);
    }
    return image.Name + QStringLiteral(": ") + what;
}

} // namespace

bool Configuration_Comparison::Differs() const
{
    const auto field = [](const Compared_Field& f) { return f.Differs; };
    const auto rule = [](const Compared_Rule& r) { return r.Differs(); };
    const auto image = [](const Compared_Image& i) { return i.Differs(); };
    return std::any_of(Fields.begin(), Fields.end(), field) ||
           std::any_of(Uplink.begin(), Uplink.end(), rule) ||
           std::any_of(Downlink.begin(), Downlink.end(), rule) ||
           std::any_of(Images.begin(), Images.end(), image);
}

bool Compare_Configurations(const QString& first, const QString& second, const Text_Table& texts,
                            bool show_keys, Configuration_Comparison& comparison, QString* problem)
{
    Configuration_Content a;
    Configuration_Content b;
    if (!Read_Configuration(first, a, problem) || !Read_Configuration(second, b, problem))
        return false;

    comparison = {};
    const QList<Field_Row> rows_a = Parameter_Rows(a.Parameters, texts);
    const QList<Field_Row> rows_b = Parameter_Rows(b.Parameters, texts);
    for (qsizetype i = 0; i < rows_a.size(); ++i)
        comparison.Fields.append({rows_a[i].Group, rows_a[i].Caption,
                                  Shown_Value(rows_a[i], show_keys, texts),
                                  Shown_Value(rows_b[i], show_keys, texts),
                                  rows_a[i].Key && !show_keys, rows_a[i].Value != rows_b[i].Value});

    comparison.Uplink_Headers = Rule_Headers(Rules_Table::Kind::Uplink, texts);
    comparison.Downlink_Headers = Rule_Headers(Rules_Table::Kind::Downlink, texts);
    comparison.Uplink = Compare_Rules(a.Uplink, a.Uplink_Rules, b.Uplink, b.Uplink_Rules);
    comparison.Downlink = Compare_Rules(a.Downlink, a.Downlink_Rules, b.Downlink, b.Downlink_Rules);

    comparison.Images = {
        Compare_Image(Bank1_File_Name, a.Images.Bank1_Output, a.Images_Problem,
                      b.Images.Bank1_Output, b.Images_Problem),
        Compare_Image(Bank2_File_Name, a.Images.Bank2_Output, a.Images_Problem,
                      b.Images.Bank2_Output, b.Images_Problem),
    };
    return true;
}

QStringList Comparison_Differences(const Configuration_Comparison& comparison,
                                   const Text_Table& texts)
{
    QStringList lines;
    for (const Compared_Field& f : comparison.Fields) {
        if (!f.Differs)
            continue;
        lines.append(f.Caption + QStringLiteral(": ") +
                     (f.Hidden ? texts.Text(Compare_Text::Different)
                               : f.First + QStringLiteral(" | ") + f.Second));
    }
    for (const Compared_Rule& r : comparison.Uplink)
        if (r.Differs())
            lines.append(Rule_Line(Compare_Text::Uplink_Rule, r, comparison.Uplink_Headers, texts));
    for (const Compared_Rule& r : comparison.Downlink)
        if (r.Differs())
            lines.append(
                Rule_Line(Compare_Text::Downlink_Rule, r, comparison.Downlink_Headers, texts));
    for (const Compared_Image& i : comparison.Images)
        if (i.Differs())
            lines.append(Image_Line(i, texts));
    return lines;
}

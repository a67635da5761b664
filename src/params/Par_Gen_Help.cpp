/*
 * Works out what is shown about the LoRaWAN key fields and the Modbus serial line, and changes
 * nothing in the record: every function takes the fields by const reference. Each key kind is tied
 * to its row of the parameter table through its record member (Info), so the byte width, caption,
 * hint and the activation that puts a key in the image all come from that one table. A key's text
 * is measured by Key_Fill_Of and the digit count, and turned into bytes through Hex_To_Bytes in
 * Key_Copy_Text. Key_Warnings, built over Keys_In_Use, feeds Short_Keys, Key_Warning_Text and
 * Key_Padding_Question. The Modbus remarks pass Modbus_Character_Bits into Modbus_Line_Timing and
 * reuse the ID range check of Controllo_Dati.
 */
#include "params/Par_Gen_Help.h"

#include "common/Text_Utils.h"
#include "params/Par_Gen_Check.h"
#include "params/Par_Gen_Table.h"
#include "params/Par_Gen_Texts.h"
#include "texts/Text_Table.h"

#include <QRandomGenerator>

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The row of the parameter table that declares a key field: its bytes in the image, its caption,
// its hint and its member of the record.
const Par_Gen_Field& Info(Key_Kind kind)
{
    using F = Par_Gen_Fields;
    // In the order of Key_Kind.
    static QString F::*const members[] = {
        &F::LoRa_JoinEUI, &F::LoRa_Device_Address, &F::LoRa_Network_Session_Key,
        &F::LoRa_Application_Session_Key, &F::LoRa_Application_Key};
    // The cast indexes the array by enum position, so a Key_Kind added to the enum needs its
    // member here at the same position.
    QString F::*const member = members[static_cast<int>(kind)];
    // Matches rows by member pointer. Each of the five key members is the Text of exactly one Hex
    // row of the table.
    for (const Par_Gen_Field& field : Par_Gen_Table())
        if (field.Text == member)
            return field;
    // Reached only when no row carries the member. Every member in the array above has its row in
    // the table.
    Q_UNREACHABLE();
}

int Digits(Key_Kind kind)
{
    // Two hexadecimal digits a byte: a 16-byte key needs 32 digits, the device address 8.
    return 2 * Key_Bytes(kind);
}

// Two digits a byte, an odd one as a half: "15½", "½", "0".
QString Byte_Count(qsizetype characters)
{
    // Worked cases: 31 characters give whole 15 and an odd count, so "15½"; 1 gives "½" because a
    // zero whole part is left out; 0 gives "0".
    const qsizetype whole = characters / 2;
    if (characters % 2 == 0)
        return QString::number(whole);
    return (whole > 0 ? QString::number(whole) : QString()) + QChar(0x00BD);
}

} // namespace

int Key_Bytes(Key_Kind kind)
{
    // The width comes from the row's Image_Width: 8 for the JoinEUI, 4 for the device address and
    // 16 for each key.
    return Info(kind).Image_Width;
}

int Key_Caption_Text(Key_Kind kind)
{
    return Info(kind).Caption;
}

int Key_Hint_Text(Key_Kind kind)
{
    return Info(kind).Hint;
}

const QString& Key_Text(const Par_Gen_Fields& fields, Key_Kind kind)
{
    // The returned reference points into fields, so it is valid only while that record lives.
    return fields.*Info(kind).Text;
}

QString Hex_Key_Typed(const QString& typed)
{
    // Each character is tested on its own. Control codes pass through in place, and everything
    // kept is upper-cased together at the end.
    QString kept;
    for (const QChar c : typed)
        if (c.unicode() < 32 || c.unicode() == 127 || Is_Hex_Digit(c))
            kept += c;
    return Upper_Text(kept);
}

Key_Fill Key_Fill_Of(const QString& text, Key_Kind kind)
{
    // Length is checked before content, so a text that is both too long and not hexadecimal counts
    // as Too_Long. For the device address (8 digits), "123456789" is Too_Long whatever its
    // characters.
    if (text.size() > Digits(kind))
        return Key_Fill::Too_Long;
    // With the length within the limit, any non-hexadecimal character, a blank included, makes the
    // text Not_Hexadecimal.
    if (!std::all_of(text.begin(), text.end(), Is_Hex_Digit))
        return Key_Fill::Not_Hexadecimal;
    // An empty text is Short. "ABC" for the device address is Short, and "0123ABCD" is Complete.
    return text.size() == Digits(kind) ? Key_Fill::Complete : Key_Fill::Short;
}

QString Key_Count_Text(const Text_Table& texts, const QString& text, Key_Kind kind)
{
    return Hex_Count_Text(texts, text, Key_Bytes(kind));
}

QString Hex_Count_Text(const Text_Table& texts, const QString& text, int bytes)
{
    // Only hexadecimal digits are counted, so characters between them add nothing. "AB C" counts 3
    // digits, which for the device address is shown as "1½" of "4".
    const auto digits = std::count_if(text.begin(), text.end(), Is_Hex_Digit);
    return texts.Format_Values(Par_Gen_Text::Key_Count,
                               {Byte_Count(digits), QString::number(bytes)});
}

namespace {

// The bytes of a C array ("{ 0x70, 0xB3 }", the braces and the last comma optional), blanks
// already dropped: one or two hexadecimal digits an item, "0x" before them optional; an item of
// one digit is a byte below 16. Nothing when the text is no such array.
std::optional<QString> C_Array_Digits(QString kept)
{
    // The braces must both be there or both be missing. Without braces a comma is required, so a
    // plain run of digits such as "70B3" is not taken as a one-item array and goes to the ordinary
    // paste path.
    const bool braces = kept.startsWith(u'{');
    if (braces != kept.endsWith(u'}') || (!braces && !kept.contains(u',')))
        return std::nullopt;
    if (braces)
        kept = kept.mid(1, kept.size() - 2);
    QStringList items = kept.split(u',');
    // A single trailing comma leaves an empty last item, which is dropped. "{,}" keeps its one
    // empty item and is refused below.
    if (items.size() > 1 && items.last().isEmpty())
        items.removeLast();
    QString digits;
    for (QString item : items) {
        // Each item may carry its own "0x" or "0X", stripped before its digits are checked.
        if (item.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            item.remove(0, 2);
        // An item that is empty, longer than two digits or not hexadecimal refuses the whole
        // array.
        if (item.isEmpty() || item.size() > 2 ||
            !std::all_of(item.begin(), item.end(), Is_Hex_Digit))
            return std::nullopt;
        // A one-digit item is padded to a full byte: "{0x7,0xB3}" gives "07B3".
        digits += item.rightJustified(2, u'0');
    }
    return digits;
}

} // namespace

Key_Paste Clean_Key_Paste(const QString& text)
{
    // Blanks, colons and dashes are removed first: "70:b3-d5 00" becomes "70b3d500". Commas and
    // braces stay, so the C array test can still see them.
    QString kept;
    for (const QChar c : text)
        if (c.unicode() > 32 && c != u':' && c != u'-')
            kept += c;
    // The array form is tried first. A pasted array is accepted even though its commas would fail
    // the digit test below.
    if (const auto digits = C_Array_Digits(kept))
        return {true, Upper_Text(*digits)};
    // Only one leading "0x" is removed, and only after the separators have been dropped.
    if (kept.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        kept.remove(0, 2);
    // Any remaining non-hexadecimal character refuses the paste with Accepted false and no digits.
    // An empty or all-blank paste passes this loop and is accepted with no digits.
    for (const QChar c : kept)
        if (!Is_Hex_Digit(c))
            return {};
    return {true, Upper_Text(kept)};
}

QString Random_Key_Digits(int bytes)
{
    // The system generator draws on the operating system's cryptographic source (getrandom and
    // the like); it cannot be seeded.
    std::vector<quint32> words(static_cast<size_t>((bytes + 3) / 4));
    // Whole 32-bit words are drawn: 16 bytes take 4 words, and 5 bytes take 2 words of which 3
    // bytes are discarded by left() below.
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    QByteArray raw(reinterpret_cast<const char*>(words.data()),
                   static_cast<qsizetype>(words.size() * sizeof(quint32)));
    // toHex gives two digits a byte, so the result has 2 × bytes digits. Zero bytes give an empty
    // string.
    return QString::fromLatin1(raw.left(bytes).toHex().toUpper());
}

QString Key_Copy_Text(const QString& text, Key_Kind kind, Key_Copy_Form form)
{
    // The buffer always has the field's width, so each form carries exactly that many bytes.
    QByteArray bytes(Key_Bytes(kind), '\0');
    // When Hex_To_Bytes refuses the text, every form is empty. Callers test for emptiness to leave
    // out the byte lines.
    if (!Hex_To_Bytes(text, std::span(reinterpret_cast<std::uint8_t*>(bytes.data()),
                                      static_cast<size_t>(bytes.size()))))
        return {};
    // The least-significant-first forms reverse the bytes once here, so the hex and C array
    // branches below share the reversal.
    if (form == Key_Copy_Form::Hex_LSB_First || form == Key_Copy_Form::C_Array_LSB_First)
        std::reverse(bytes.begin(), bytes.end());
    if (form == Key_Copy_Form::Hex_MSB_First || form == Key_Copy_Form::Hex_LSB_First)
        return QString::fromLatin1(bytes.toHex().toUpper());
    // toHex(',') gives "70,B3", and replacing each comma with ", 0x" and framing gives "{ 0x70,
    // 0xB3 }". This is the shape C_Array_Digits reads back.
    return QStringLiteral("{ 0x") +
           QString::fromLatin1(bytes.toHex(',').toUpper()).replace(u',', QStringLiteral(", 0x")) +
           QStringLiteral(" }");
}

QString Key_Field_Hint(const Text_Table& texts, Key_Kind kind, const QString& text)
{
    using namespace Par_Gen_Text;
    QStringList lines = {texts.Text(Key_Hint_Text(kind)), Key_Count_Text(texts, text, kind)};
    const QString msb_first = Key_Copy_Text(text, kind, Key_Copy_Form::Hex_MSB_First);
    // An empty field, or one Key_Copy_Text refuses, shows only its hint and count without the two
    // byte lines.
    if (!text.isEmpty() && !msb_first.isEmpty()) {
        lines << texts.Text(Key_MSB_First) + msb_first;
        lines << texts.Text(Key_LSB_First) +
                     Key_Copy_Text(text, kind, Key_Copy_Form::Hex_LSB_First);
    }
    if (kind == Key_Kind::Device_Address)
        lines << texts.Text(Device_Address_Prefix_Note);
    return lines.join(u'\n');
}

QString Key_Device_Bytes(const QString& text, Key_Kind kind)
{
    const QString bytes = Key_Copy_Text(text, kind, Key_Copy_Form::Hex_MSB_First);
    // The comparison is made with the upper-cased text, so a complete hexadecimal key in lower
    // case still gives an empty result. A refused text gives empty bytes, and so also an empty
    // result.
    return bytes == Upper_Text(text) ? QString() : bytes;
}

QList<Key_Kind> Keys_In_Use(const Par_Gen_Fields& fields)
{
    // The method is matched by list position. Position 0 uses the address and both session keys,
    // position 1 the JoinEUI and application key, so reordering Activation_Method_Items changes
    // which keys are in use. An unset or unknown text uses none.
    const QStringList& methods = Activation_Method_Items();
    if (fields.LoRa_Activation_Method == methods[0])
        return {Key_Kind::Device_Address, Key_Kind::Network_Session_Key,
                Key_Kind::Application_Session_Key};
    if (fields.LoRa_Activation_Method == methods[1])
        return {Key_Kind::JoinEUI, Key_Kind::Application_Key};
    return {};
}

QList<Key_Kind> Keys_In_Image(const Par_Gen_Fields& fields)
{
    // As the table says the image carries them: always, or for the activation method chosen.
    const int activation = Activation_Method_Items().indexOf(fields.LoRa_Activation_Method);
    QList<Key_Kind> keys;
    for (const Key_Kind kind :
         {Key_Kind::JoinEUI, Key_Kind::Device_Address, Key_Kind::Network_Session_Key,
          Key_Kind::Application_Session_Key, Key_Kind::Application_Key}) {
        const int carried = Info(kind).Image_Activation;
        // With the method at position 1, the Application_Key row (Image_Activation 1) is taken,
        // and the three rows marked 0 are left out.
        if (carried < 0 || carried == activation)
            keys << kind;
    }
    return keys;
}

QList<Key_Warning> Key_Warnings(const Par_Gen_Fields& fields)
{
    QList<Key_Warning> warnings;
    for (const Key_Kind kind : Keys_In_Use(fields)) {
        // Too_Long and Complete texts give no warning. A too-long text is left to the checks on
        // OK.
        const Key_Fill fill = Key_Fill_Of(Key_Text(fields, kind), kind);
        if (fill == Key_Fill::Short || fill == Key_Fill::Not_Hexadecimal)
            warnings.append({kind, fill});
    }
    return warnings;
}

QList<Key_Kind> Short_Keys(const Par_Gen_Fields& fields)
{
    QList<Key_Kind> kinds;
    // Every warning's kind is taken, the Not_Hexadecimal ones as well as the Short ones.
    for (const Key_Warning& warning : Key_Warnings(fields))
        kinds.append(warning.Kind);
    return kinds;
}

QString Key_Warning_Text(const Text_Table& texts, const Par_Gen_Fields& fields,
                         const Key_Warning& warning)
{
    using namespace Par_Gen_Text;
    const QString caption = texts.Text(Key_Caption_Text(warning.Kind));
    // A Not_Hexadecimal warning names only the caption. A Short one adds the count of digits held
    // against the bytes needed.
    if (warning.Fill == Key_Fill::Not_Hexadecimal)
        return texts.Format_Values(Key_Not_Hexadecimal, {caption});
    return texts.Format_Values(
        Key_Short, {caption, Key_Count_Text(texts, Key_Text(fields, warning.Kind), warning.Kind)});
}

QString Key_Padding_Question(const Text_Table& texts, const Par_Gen_Fields& fields)
{
    using namespace Par_Gen_Text;
    const QList<Key_Warning> warnings = Key_Warnings(fields);
    if (warnings.isEmpty())
        return {};
    QStringList short_lines;
    QStringList not_hex_lines;
    for (const Key_Warning& w : warnings) {
        // Short keys are listed as caption plus the count in brackets. Not_Hexadecimal ones use
        // the stand-alone warning sentence.
        if (w.Fill == Key_Fill::Short)
            short_lines << texts.Text(Key_Caption_Text(w.Kind)) + QStringLiteral(" (") +
                               Key_Count_Text(texts, Key_Text(fields, w.Kind), w.Kind) + u')';
        else
            not_hex_lines << Key_Warning_Text(texts, fields, w);
    }
    QStringList lines;
    // The short block is framed by blank lines between its heading question and the closing
    // question.
    if (!short_lines.isEmpty())
        lines << texts.Text(Question_Keys_Padded) << QString() << short_lines << QString();
    if (!not_hex_lines.isEmpty())
        lines << not_hex_lines << texts.Text(Key_Pairs_Taken_As_Zero) << QString();
    // The closing question changes as soon as any key holds a non-hexadecimal pair, which the note
    // above says is taken as zero.
    lines << texts.Text(not_hex_lines.isEmpty() ? Question_Save_Anyway : Question_Save_Other_Bytes);
    return lines.join(u'\n');
}

int Modbus_Character_Bits(int parity_position, int stop_bits_position)
{
    // Parity and stop bits arrive as list positions: parity position 0 is none, and stop-bit
    // position 1 is two. Even parity with one stop bit gives 9 + 1 + 1 = 11.
    constexpr int Start_And_Data_Bits = 1 + 8;
    constexpr int No_Parity = 0;
    constexpr int Two_Stop_Bits = 1;
    return Start_And_Data_Bits + (parity_position != No_Parity ? 1 : 0) +
           (stop_bits_position == Two_Stop_Bits ? 2 : 1);
}

Modbus_Timing Modbus_Line_Timing(int baud, int character_bits)
{
    constexpr int Fastest_Timed_Baud = 19200;
    constexpr double Fixed_Inter_Character_Ms = 0.75;
    constexpr double Fixed_Gap_Ms = 1.75;
    Modbus_Timing t;
    t.Character_Bits = character_bits;
    // 11 bits at 9600 baud give 11000 / 9600 ≈ 1.146 ms a character, so t1.5 ≈ 1.72 ms and t3.5 ≈
    // 4.01 ms.
    t.Character_Ms = double(character_bits) * 1000 / baud;
    // 19200 baud is still timed from the character. 38400 and above use the fixed 0.75 ms and 1.75
    // ms.
    t.Fixed_Gap = baud > Fastest_Timed_Baud;
    t.Inter_Character_Ms = t.Fixed_Gap ? Fixed_Inter_Character_Ms : 1.5 * t.Character_Ms;
    t.Frame_Gap_Ms = t.Fixed_Gap ? Fixed_Gap_Ms : 3.5 * t.Character_Ms;
    return t;
}

QString Milliseconds_Text(double ms, const QString& separator)
{
    // Three significant digits: 1.14583 gives "1.15", and a separator of "," turns it into "1,15".
    QString text = QString::number(ms, 'g', 3);
    return text.replace(u'.', separator);
}

QString Modbus_Line_Remark::Text() const
{
    // The warnings come first, and the timing line is added only when a baud rate was found.
    QStringList lines = Warnings;
    if (!Timing.isEmpty())
        lines << Timing;
    return lines.join(u'\n');
}

Modbus_Line_Remark Modbus_Line_Remarks(const Text_Table& texts, const Par_Gen_Fields& fields)
{
    using namespace Par_Gen_Text;
    constexpr int No_Parity = 0;
    constexpr int One_Stop_Bit = 0;
    Modbus_Line_Remark remark;
    // Parity position 0 and stop-bit position 0 are taken as no parity and one stop bit, as in
    // Modbus_Character_Bits.
    const bool parity = fields.Modbus_Slave_Parity != No_Parity;
    if (!parity && fields.Modbus_Slave_StopBits == One_Stop_Bit)
        remark.Warnings << texts.Text(Remark_No_Parity_One_Stop_Bit);
    // The check on OK refuses this line: it is said while it is being chosen.
    if (parity && fields.Modbus_Slave_StopBits != One_Stop_Bit)
        remark.Warnings << texts.Text(Remark_Two_Stop_Bits_With_Parity);

    const QStringList& rates = Baudrate_Items();
    const int position = fields.Modbus_Slave_Baudrate;
    // A position of -1 (nothing selected) or past the list skips both the baud warning and the
    // timing, so Timing stays empty.
    if (position >= 0 && position < rates.size()) {
        const int baud = Text_To_Int(rates[position], 0);
        // Only 9600 and 19200 pass. A rate text that is no number reads as 0 and also warns.
        if (baud != 9600 && baud != 19200)
            remark.Warnings << texts.Text(Remark_Baudrate_Optional);
        const Modbus_Timing timing = Modbus_Line_Timing(
            baud, Modbus_Character_Bits(fields.Modbus_Slave_Parity, fields.Modbus_Slave_StopBits));
        const QString separator = texts.Text(Decimal_Separator);
        remark.Timing =
            texts.Format_Values(timing.Fixed_Gap ? Remark_Line_Timing_Fixed : Remark_Line_Timing,
                                {QString::number(timing.Character_Bits),
                                 Milliseconds_Text(timing.Character_Ms, separator),
                                 Milliseconds_Text(timing.Inter_Character_Ms, separator),
                                 Milliseconds_Text(timing.Frame_Gap_Ms, separator)});
    }

    // The same table range (1 to 247) that Controllo_Dati enforces, here only as a remark.
    if (!IDDevice_In_Range(fields.Modbus_Slave_IDDevice))
        remark.Warnings << texts.Text(Remark_IDDevice_Range);
    return remark;
}

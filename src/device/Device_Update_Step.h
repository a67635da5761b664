#pragma once
// The part of the update step that comes before the update dialog: the configuration checked,
// the questions about what the device would get wrong, then both device images built and written
// into the configuration's bin folder. The command line's check and build and the import of an
// archive run the same checks.

#include "common/Fault.h"
#include "device/Bank_Images.h"
#include "params/Par_Gen.h"
#include "rules/Airtime_Budget.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Text_Table;

// The two files of a configuration as the update step read them, byte for byte; nothing for a
// file that was missing.
struct Configuration_Reading {
    std::optional<QByteArray> Par_Gen;
    std::optional<QByteArray> Set_Access;

    friend bool operator==(const Configuration_Reading&, const Configuration_Reading&) = default;
};

// What the checks find in a configuration, from its two files read once.
struct Configuration_Check {
    Configuration_Reading Read; // what the checks and the images were made from
    // Refuses the configuration: no image may be built from it (Update_Step_Text).
    std::optional<Fault> Error;
    // Warnings: the images can be built, but the device would not work as meant.
    Par_Gen_Fields Parameters;           // as the parameter window reads them (the key question)
    QList<Budget_Finding> Budget_Errors; // the airtime budget's findings of severity Error
    std::optional<Fault> Payload_Size_Differs; // from the band's value for the stored data rate

    // True when a warning is to be asked about or reported; texts make the key question.
    bool Has_Warnings(const Text_Table& texts) const;
};

// Reads the parameter file and the rules file of files once, checks them and builds both images
// into images, writing nothing. Errors, first found first: a file that cannot be read, a maximum
// payload size the image cannot hold (0 to 255), an uplink rule over the payload, and everything
// the image build refuses. Warnings: the keys of the key question (Key_Padding_Question), the
// airtime budget's errors (an uplink on a downlink-only data rate, a frame over the dwell time
// that is never sent), a maximum payload size other than the band's for the data rate.
Configuration_Check Check_Configuration(const Project_Files& files, Bin_Images& images);

// The question the update step asks after the key question, naming the airtime budget's errors
// and the payload size that differs; empty when there is none.
QString Findings_Question(const Text_Table& texts, const Configuration_Check& check);

// Every warning as lines for the command line: the key question without its closing question,
// each budget error, the payload size that differs. Empty when there is none.
QStringList Warning_Lines(const Text_Table& texts, const Configuration_Check& check);

// The error of Check_Configuration: nothing when the images can be built.
std::optional<Fault> Check_Update(const Project_Files& files, Bin_Images& images);

// What the update step read and built, passed on to the update sequence.
struct Update_Build {
    Configuration_Reading Read;
    Bin_Images Images;
};

// Saves images, built from read (the configuration of files), into its bin folder and reads them
// back (Check_Saved_Images). Nothing when the dialog may open; otherwise the error to show. When
// the writing fails, both files keep their previous content.
std::optional<Fault> Save_Update_Images(const Project_Files& files,
                                        const Configuration_Reading& read,
                                        const Bin_Images& images);

// Checks and builds the images of the configuration of files into images, saves them and reads them
// back (Check_Update, then Save_Update_Images); the warnings are not asked about. Nothing when the
// dialog may open; otherwise the error to show. When the error comes before the writing, no image
// file was touched.
std::optional<Fault> Prepare_Update(const Project_Files& files, Bin_Images& images);

// Reads the images of the configuration of files back (Check_Bin_Images) and compares them byte
// for byte with the images the configuration builds now, in memory. Nothing when they are sound
// and the same; otherwise the error to show: text 87, the file and the reason (for a file that
// differs, Update_Step_Text::Images_Differ), or text 86 when the configuration cannot be built.
std::optional<Fault> Check_Saved_Images(const Project_Files& files);

// The same with what the update step read and built: while both files of the configuration are
// still byte for byte what was read, the images built then are what the configuration builds now,
// and the images on disk are compared with them without building again. A file that changed since
// (or appeared, or went) makes this the check above: the configuration is read and built anew, so
// a difference between the images on disk and the configuration as it is now is still caught.
std::optional<Fault> Check_Saved_Images(const Project_Files& files,
                                        const Configuration_Reading& read,
                                        const Bin_Images& images);

#pragma once
// The airtime budget of a configuration folder as the rules editor shows it once it has opened
// the folder: the radio settings of its parameter file, and the uplink rules of its rules file
// loaded into a table of the size its port mode allows.

#include "common/File_Access.h"
#include "rules/Airtime_Budget.h"
#include "state/Project_Files.h"

struct Configuration_Budget {
    bool Read = false; // both files could be taken; otherwise Problem says which one and why
    File_Problem Problem;
    Airtime_Budget Budget;
    int Not_Loaded = 0; // rules beyond the capacity of the tables, left out as the editor does
};

// Reads the budget of the configuration of files. A parameter file that is missing or cannot be
// taken, and a rules file that cannot be taken, leave it unread: without the band and data rate
// there are no figures, and a rules file the editor would open empty has no rules to show. A
// missing rules file is a configuration without rules.
Configuration_Budget Read_Configuration_Budget(const Project_Files& files);

#pragma once
// Dialog of step 1 "New Configuration": asks a name and creates the configuration's folder.

#include "app/UConf_Name.h"

class AppState;

class TFNew_Project : public TFConf_Name {
    Q_OBJECT
public:
    // OK creates the configuration named in E_New_Proj and makes it active, or explains the
    // refusal.
    TFNew_Project(AppState& state, const Edges& edges, QWidget* parent = nullptr);
};

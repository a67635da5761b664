#pragma once
// Dialog of step 1 "New Configuration": asks a name and creates the configuration's folder.

#include "app/UConf_Name.h"

struct Program_Folders;
struct Session_State;

class TFNew_Project : public TFConf_Name {
    Q_OBJECT
public:
    // OK creates the configuration named in E_New_Proj among the program's folders and makes it
    // the session's active one, or explains the refusal.
    TFNew_Project(const Program_Texts& texts, const Program_Folders& folders,
                  Session_State& session, const Edges& edges, QWidget* parent = nullptr);
};

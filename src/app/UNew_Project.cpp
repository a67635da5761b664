/*
 * Builds the step 1 dialog on TFConf_Name with its own texts and an action that creates the named
 * configuration and, only when that succeeds, makes it the session's active one.
 */
#include "app/UNew_Project.h"

#include "app/New_Project_Texts.h"
#include "state/AppState.h"
#include "state/Configurations.h"

namespace {

const TFConf_Name::Name_Texts New_Project_Texts = {
    New_Project_Text::Caption,   New_Project_Text::Description, New_Project_Text::Name,
    New_Project_Text::Name_Hint, New_Project_Text::OK_Hint,     New_Project_Text::Cancel_Hint};

} // namespace

TFNew_Project::TFNew_Project(const Program_Texts& texts, const Program_Folders& folders,
                             Session_State& session, const Edges& edges, QWidget* parent)
    : TFConf_Name(
          "TFNew_Project", texts, edges, New_Project_Texts,
          [&folders, &session](const QString& name) -> std::optional<Fault> {
              // A refusal is handed back unchanged and the session's active configuration stays as
              // it was.
              if (auto refusal = Create_Configuration(folders.Projects_Folder, name))
                  return refusal;
              // The lambda holds folders and session by reference, so both must outlive the
              // dialog.
              session.Activate_Configuration(folders.Projects_Folder, name);
              return std::nullopt;
          },
          parent)
{
}

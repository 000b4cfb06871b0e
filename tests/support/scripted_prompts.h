// The editor's prompts (alerts, three-button alerts, the file dialog) played
// by a script in tests: each question is recorded and answered in turn.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/prompts.h"

// Puts itself in the prompt hooks for its lifetime, then the previous hooks
// back. One at a time.
class ScriptedPrompts {
  public:
    ScriptedPrompts();
    ~ScriptedPrompts();
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;
    // Forgets the answers left and what was asked; keeps the defaults.
    void clear();

    // The buttons chosen at the next alerts and three-button alerts, in order;
    // once none is left, alert_default and alert3_default.
    std::deque<int> answers;
    int alert_default = 1;
    int alert3_default = 3;
    // The paths chosen at the next file dialogs, in order; once none is left,
    // path_default. "" cancels the dialog.
    std::deque<std::string> paths;
    std::string path_default;
    // Run at every prompt before it is answered, e.g. to press the key that
    // a user would answer with.
    std::function<void()> on_prompt;

    // What was asked: the three lines of every alert of either kind, in
    // order; the title and start path of every file dialog.
    std::vector<std::string> first_lines, second_lines, third_lines;
    std::vector<std::string> dialogs, starts;

  private:
    friend struct PromptPlayer;
    PromptHooks saved_;
    std::string chosen_;
};

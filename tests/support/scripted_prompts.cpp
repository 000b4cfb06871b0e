/*
 * Swaps the editor's prompt hooks for functions that note each question and take the next answer
 * from a queue. These functions get no context argument, so they find the script through the
 * pointer playing, which is set from the constructor to the destructor. Each prompt is recorded
 * first, then on_prompt runs, and only then is the answer taken, so on_prompt can still queue the
 * answer to that very question.
 */
#include "tests/support/scripted_prompts.h"

static ScriptedPrompts *playing = nullptr;

struct PromptPlayer {
    static int ask(const char *s1, const char *s2, const char *s3, int fallback) {
        ScriptedPrompts &p = *playing;
        p.first_lines.push_back(s1 ? s1 : "");
        p.second_lines.push_back(s2 ? s2 : "");
        p.third_lines.push_back(s3 ? s3 : "");
        if (p.on_prompt)
            p.on_prompt();
        if (p.answers.empty())
            return fallback;
        int answer = p.answers.front();
        p.answers.pop_front();
        return answer;
    }
    static int alert(const char *s1, const char *s2, const char *s3, const char *, const char *,
                     int, int) {
        return ask(s1, s2, s3, playing->alert_default);
    }
    static int alert3(const char *s1, const char *s2, const char *s3, const char *, const char *,
                      const char *, int, int, int) {
        return ask(s1, s2, s3, playing->alert3_default);
    }
    static const char *choose_file(int, const char *start, const char *title,
                                   const FileFilterList *) {
        ScriptedPrompts &p = *playing;
        p.dialogs.push_back(title ? title : "");
        p.starts.push_back(start ? start : "(none)");
        if (p.on_prompt)
            p.on_prompt();
        if (p.paths.empty()) {
            p.chosen_ = p.path_default;
        } else {
            p.chosen_ = p.paths.front();
            p.paths.pop_front();
        }
        // The path is held in chosen_ so that the returned pointer outlives this call; the next
        // file dialog overwrites it.
        return p.chosen_.empty() ? nullptr : p.chosen_.c_str();
    }
};

ScriptedPrompts::ScriptedPrompts() : saved_(prompt_hooks) {
    playing = this;
    prompt_hooks =
        PromptHooks{PromptPlayer::alert, PromptPlayer::alert3, PromptPlayer::choose_file};
}

void ScriptedPrompts::clear() {
    answers.clear();
    paths.clear();
    for (std::vector<std::string> *v :
         {&first_lines, &second_lines, &third_lines, &dialogs, &starts})
        v->clear();
}

ScriptedPrompts::~ScriptedPrompts() {
    prompt_hooks = saved_;
    playing = nullptr;
}

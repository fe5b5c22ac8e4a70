#include "engine/scene/SceneManager.h"
#include "quiz/QuizPage.h"
#include "quiz/QuizPageData.h"
#include "shell/scene_list.h"

namespace tb {

// Every quiz page is one QuizPage built from its record.
void registerQuizPages(SceneManager& sm) {
    for (const QuizPageData* r : allQuizRecords())
        sm.registerScene(r->sceneName, [r] { return makeQuizPage(*r); });
}

}  // namespace tb

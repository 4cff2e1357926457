#include "client/app/tool_question_form.h"

#include "framework/core/errors.h"
#include "framework/ui/theme/research_theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/core/agent/doom_loop_detector.h"
#include "tessary/stores/execution_store.h"
#include "testing/font_coverage.h"
#include "testing/run_task.h"
#include "testing/screenshots.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

namespace qd::client {
namespace {

// The repetition guard's question in both themes, answered by a button and by dismissal.
TEST(ToolQuestionForm, TheRepetitionQuestionInBothThemes) {
    QWidget window;
    window.resize(900, 600);
    window.show();
    DialogToolQuestions questions(&window);
    const tessary::ToolDialogRequest request =
        tessary::ExecutionStore::doomLoopQuestion(tessary::DoomLoopResult{QStringLiteral("grep"), 3, 3});
    for (const auto& [name, theme] : {std::pair{"light", framework::ResearchTheme::lightTheme()},
                                      std::pair{"dark", framework::ResearchTheme::darkTheme()}}) {
        SCOPED_TRACE(name);
        framework::applyTheme(theme);
        auto answer = questions.ask(request);
        QApplication::processEvents();
        const QList<framework::ModalOverlay*> open = framework::ModalOverlay::openOver(&window);
        ASSERT_EQ(open.size(), 1);
        auto* form = open.first()->findChild<ToolQuestionForm*>();
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->buttons().size(), 2);
        EXPECT_EQ(form->buttons()[0]->text(), QStringLiteral("停止"));
        EXPECT_EQ(form->buttons()[1]->text(), QStringLiteral("继续"));
        test::saveScreenshot(window, QStringLiteral("doom_loop_dialog_%1").arg(name));
        EXPECT_EQ(test::textsWithoutGlyphs(&window), QStringList());
        if (std::string_view(name) == "light") {
            form->buttons()[1]->click();
            EXPECT_EQ(test::runTask(std::move(answer)), QStringLiteral("continue"));
        } else {
            open.first()->close(QVariant());
            EXPECT_EQ(test::runTask(std::move(answer)), std::nullopt) << "a dismissed question has no answer";
        }
    }
}

TEST(ToolQuestionForm, WithoutAWindowTheQuestionFails) {
    DialogToolQuestions questions(nullptr);
    EXPECT_THROW(test::runTask(questions.ask({})), framework::Error);
}

}  // namespace
}  // namespace qd::client

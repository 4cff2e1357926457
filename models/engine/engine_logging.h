#pragma once

#include <QLoggingCategory>

// Flow messages carry questions and a subject's answers: the engine logs commands, node ids and
// sizes only, never a body or an answer.
Q_DECLARE_LOGGING_CATEGORY(lcChatEngine)

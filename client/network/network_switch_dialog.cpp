#include "client/network/network_switch_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qd::client {

std::optional<NetworkSwitchButton> showNetworkSwitchDialog(QWidget* parent,
                                                           const NetworkSwitch& networkSwitch) {
    const NetworkSwitchPrompt prompt = NetworkSwitchPrompt::forEnvironment(currentEnvironment());
    std::optional<NetworkSwitchButton> chosen;
    {
        QDialog dialog(parent);
        dialog.setWindowTitle(prompt.title);
        auto* layout = new QVBoxLayout(&dialog);
        auto* message = new QLabel(prompt.message, &dialog);
        message->setWordWrap(true);
        layout->addWidget(message);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        // Closing the window any other way chooses nothing, even where "cancel" switches.
        for (const NetworkSwitchButton* button : {&prompt.cancel, &prompt.confirm}) {
            auto* pushButton = new QPushButton(button->label, &dialog);
            QObject::connect(pushButton, &QPushButton::clicked, &dialog, [&dialog, &chosen, button] {
                chosen = *button;
                dialog.accept();
            });
            buttons->addWidget(pushButton);
        }
        layout->addLayout(buttons);
        dialog.exec();
    }
    if (chosen) {
        networkSwitch.press(*chosen);
    }
    return chosen;
}

}  // namespace qd::client

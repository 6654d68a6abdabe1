// The configurator's full-screen terminal window (ncurses), the "CONFIG" start-up mode.
#pragma once

#include "service/configurator/configurator_controller.hpp"

namespace talvery::service {

// Shows the configurator until the user quits; the exit code of the mode. Hooks left empty in
// `ambiente` get the real ones: systemctl, sleeping, the window's own message boxes.
int runConfigurator(ConfiguradorAmbiente ambiente);

}  // namespace talvery::service

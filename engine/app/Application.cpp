#include "engine/app/Application.h"

namespace eng {

namespace {
Application* current = nullptr;
}

// The newest application object is the current one; a replaced one that goes away
// later does not clear its successor.
Application::Application() { current = this; }

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::getInstance() { return current; }

}  // namespace eng

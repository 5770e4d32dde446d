#pragma once

#include <string>

namespace zorvane::auth {

// The page behind a mailed reset link: a form for the new password that posts back the code.
std::string resetFormPage(const std::string& code);

// The page answering the form: whether the password was set, and what to do next.
std::string resetResultPage(bool succeeded, const std::string& message);

}  // namespace zorvane::auth

// Messages of the drawing model to the user: a failed save, a damaged drawing, damaged
// clipboard data, a library that failed to load. The drawing library shows no windows: the
// document reports through its services (drawing/docservices.h), the library loads through the
// sink their caller gives them.
#pragma once

#include <string_view>

class CDocMessageSink {
public:
    virtual ~CDocMessageSink() = default;
    // text is UTF-8.
    virtual void ShowMessage(std::string_view text) = 0;
};

// The sink of a program without windows: each text goes to standard error as one line
// "message: <text>", as the unattended switch writes message boxes. Stateless.
CDocMessageSink& StandardErrorMessages();

#pragma once
// Qt's speech header names a QML registration macro from the QML development
// files; a Widgets program registers nothing with QML, and the macro adds
// nothing to the class's layout. Used only where those files are missing.
#ifndef QML_ELEMENT
#define QML_ELEMENT
#endif

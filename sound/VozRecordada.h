#pragma once

class Sesion;

// "Con voz" is kept in the account's settings, beside the window size, so a
// student who cannot see the screen finds the voice on at the next start.
// Turns the voice on when the account left it on, and keeps every change.
void RecordarVoz(Sesion& sesion);

// The window images of the help window live in this library's resources
// (":/ayuda/imagenNN.png"); this file only gives the library a body.
namespace pulsaria_imagenes_ayuda {
int Presente() { return 1; }
}  // namespace pulsaria_imagenes_ayuda

// The object dictionary editor and its dialogs.
namespace {
}

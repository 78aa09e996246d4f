/*
 * Encodes a kit bitmap as PNG with the Windows Imaging Component. WritePng starts COM, walks one
 * chain of calls from factory to stream, encoder and frame, and commits the frame before the
 * encoder. Com holders release the interfaces on each way out.
 */
#include "ui/kit/win32/gallery/png_file.h"

#include <vector>

#include "ui/kit/win32/windows_api.h"
// After <windows.h>:
#include <wincodec.h>

namespace zyld::kit::win32 {
namespace {

// Holds one COM interface and releases it.
template <class T>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (m_pointer != nullptr) m_pointer->Release();
    }
    T* operator->() const { return m_pointer; }
    T* get() const { return m_pointer; }
    // For calls that return an interface. The holder must still be empty, as a pointer already
    // held would be overwritten without a release.
    T** out() { return &m_pointer; }

private:
    T* m_pointer = nullptr;
};

}  // namespace

bool WritePng(const std::wstring& path, const Bitmap& picture) {
    // Fails when the thread already runs COM in another mode; then there is nothing to balance
    // with CoUninitialize below.
    const bool comStarted = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    bool written = false;
    {
        // The inner block ends before CoUninitialize, so the interfaces are released while COM is
        // still up.
        Com<IWICImagingFactory> factory;
        Com<IWICStream> stream;
        Com<IWICBitmapEncoder> encoder;
        Com<IWICBitmapFrameEncode> frame;
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
        const auto width = static_cast<UINT>(picture.Width());
        const auto height = static_cast<UINT>(picture.Height());
        std::vector<Color> pixels = picture.Pixels();
        // The first failure stops the chain. SetPixelFormat may put another format into its
        // argument, and the pixels fit only the one asked for. A 10 by 5 picture has rows of 40
        // bytes, 200 in all.
        written =
            SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IWICImagingFactory,
                                         reinterpret_cast<void**>(factory.out()))) &&
            SUCCEEDED(factory->CreateStream(stream.out())) &&
            SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
            SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) &&
            SUCCEEDED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
            SUCCEEDED(encoder->CreateNewFrame(frame.out(), nullptr)) &&
            SUCCEEDED(frame->Initialize(nullptr)) && SUCCEEDED(frame->SetSize(width, height)) &&
            SUCCEEDED(frame->SetPixelFormat(&format)) && format == GUID_WICPixelFormat32bppBGR &&
            SUCCEEDED(frame->WritePixels(height, width * 4, width * height * 4,
                                         reinterpret_cast<BYTE*>(pixels.data()))) &&
            SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    }
    if (comStarted) ::CoUninitialize();
    return written;
}

}  // namespace zyld::kit::win32

import QtQuick
import QtTest
import VESKO 1.0
import VeskoTest 1.0
import "shellprefs.js" as ShellPrefs

TestCase {
    id: testCase
    name: "Kernel"
    when: windowShown

    property var window: null

    function initTestCase() {
        const component = Qt.createComponent("qrc:/VESKO/qml/main.qml")
        verify(component.status === Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window !== null)
        compare(window.kernel.deviceId, AppSettings.lastDeviceIdSelected === 4 ? 4 : 0) // the stored choice
    }

    function cleanupTestCase() {
        if (window)
            window.destroy()
        window = null
        wait(50)
        ShellPrefs.reset(AppSettings)
    }

    function test_mainWindowSetsUpTheKernel() {
        const kernel = window.kernel
        verify(kernel !== null)
        compare(kernel.veskoClientVersion, "1.86")
        verify(kernel.currentVeskoSettings !== null)
        verify(kernel.currentPdmSettings !== null)
        verify(DevSettings.dash === kernel.currentVeskoSettings)
        verify(DevSettings.pdm === kernel.currentPdmSettings)
        verify(kernel.logic !== null)
        compare(kernel.logic.get_func_description(0), "")
    }

    function test_deviceSelection() {
        const kernel = window.kernel
        kernel.setDeviceId(VeskoEnums.Device_Ostrel)
        compare(kernel.deviceId, 4)
        kernel.deviceId = VeskoEnums.Device_Vesko7
        compare(kernel.deviceId, 0)
    }

    function test_getSensor_data() {
        return [
            { tag: "0", id: 0, sensorId: 0 },
            { tag: "25", id: 25, sensorId: 25 },
            { tag: "26 blank", id: 26, sensorId: 0 },
            { tag: "99", id: 99, sensorId: -1 },
            { tag: "100", id: 100, sensorId: 100 },
            { tag: "131", id: 131, sensorId: 131 },
            { tag: "132", id: 132, sensorId: -1 },
            { tag: "164", id: 164, sensorId: 164 },
            { tag: "168", id: 168, sensorId: 168 },
            { tag: "169", id: 169, sensorId: -1 }
        ]
    }

    function test_getSensor(d) {
        const s = window.kernel.getSensor(d.id)
        if (d.sensorId < 0)
            verify(s === null, "no sensor for id " + d.id)
        else
            compare(s.sensorID, d.sensorId)
    }

    Component {
        id: wifiWatcher
        QtObject {
            property var kernel: null
            readonly property string shown: kernel ? kernel.ssidWifi + "/" + kernel.pdmPassWifi : ""
        }
    }

    // a page's binding to a Wi-Fi text follows a write from QML
    function test_wifiTextsWritable() {
        const kernel = window.kernel
        const watcher = createTemporaryObject(wifiWatcher, testCase, { kernel: kernel })
        const ssid = kernel.ssidWifi
        const pass = kernel.pdmPassWifi
        kernel.ssidWifi = "Боксы 3"
        kernel.pdmPassWifi = "pa ss"
        compare(watcher.shown, "Боксы 3/pa ss")
        kernel.ssidWifi = ssid
        kernel.pdmPassWifi = pass
        compare(watcher.shown, ssid + "/" + pass)
    }

    function test_catalogues() {
        const kernel = window.kernel
        compare(kernel.circuit_sensors.length, 5)
        compare(kernel.circuit_sensors[4].sensorID, VeskoEnums.GainLossSensor_index)
        compare(kernel.circuit_sensors[0].icon, "qrc:/VESKO/images/icons/timer.svg")
        compare(kernel.ecuList_Vesko.length, 22)
        compare(kernel.ecuList_Vesko[12].name, "Абит")
        compare(kernel.ecuList_PDM.length, 11)
        compare(kernel.ecuList_PDM[1].idd, VeskoEnums.CanLinkG4)
        compare(kernel.analogGroupsNames.length, 12)
    }
    // The test helper hands out a copy of the kernel's block: a test that edits
    // it does not rewrite the kernel's settings behind its back.
    function test_kernelBlockIsACopy() {
        for (var pdm = 0; pdm < 2; ++pdm) {
            var first = new Uint8Array(LinkTest.kernelBlock(window.kernel, pdm === 1))
            verify(first.length > 1000)
            var was = first[100]
            first[100] = was ^ 0xFF
            compare(new Uint8Array(LinkTest.kernelBlock(window.kernel, pdm === 1))[100], was, pdm ? "PDM" : "dash")
        }
    }
}
